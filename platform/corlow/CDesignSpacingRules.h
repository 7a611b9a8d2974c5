#pragma once

#include "platform/corlow/CNetClassRules.h"
#include "platform/mfc/CString.h"

#include <optional>
#include <utility>
#include <vector>

class CNet;
class CPadStyle;
class CTrackStyle;

// A class of nets: its name and the values its nets are routed with
// (clearance, track width, and for differential pairs the gap and the
// width of the pair's tracks), in database units; 0 where not given.
class CNetClass {
public:
    explicit CNetClass(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }
    long clearance = 0;
    long track = 0;
    long pairGap = 0;
    long pairWidth = 0;

private:
    CString m_name;

public:
    // Routing values of the class: the narrowest track its nets may have,
    // the pad style of their vias (null: none given) and the host's text
    // for the class's type ("Normal" unless the host sets another).
    long minimumWidth = 0;
    const CPadStyle* viaStyle = nullptr;
    CString typeText = "Normal";

    // The class's own track styles (normal and necked; null where the class
    // has none) and its own rule sets (none where not set); a copy of a
    // class takes them all, the name included.
    void SetName(const CString& name) { m_name = name; }
    void SetTrackStyles(const CTrackStyle* normal, const CTrackStyle* necked) {
        trackStyle = normal;
        neckedTrackStyle = necked;
    }
    const CTrackStyle* trackStyle = nullptr;
    const CTrackStyle* neckedTrackStyle = nullptr;
    std::optional<CTrackLayerRules> trackLayerRules;
    std::optional<CTrackRules> trackRules;
    std::optional<CThermalRules> thermalRules;
};

// The classes of item that spacing rules tell apart. kAnyItem in a rule
// stands for every class.
enum EItemClass {
    kAnyItem = 0,
    kPadItem = 1,
    kViaItem = 2,
    kTrackItem = 3,
    kCopperItem = 4,
    kJunctionItem = 5,
    kBusTerminalItem = 6,
    kDrillItem = 7,
    kBoardItem = 8,
};

// One spacing rule: how far items of the two classes on nets of the two net
// classes keep apart on layers of the key (or the layer of that name). Null
// net classes, kAnyItem, layer key -1 and empty names match everything. A
// rule holds for the pair either way round.
struct CSpacingRule {
    EItemClass first = kAnyItem;
    EItemClass second = kAnyItem;
    const CNetClass* firstNetClass = nullptr;
    const CNetClass* secondNetClass = nullptr;
    int layerKey = -1;
    CString firstName;
    CString secondName;
    long spacing = 0;
};

// The spacing rules of a design. Of the rules that match a pair, those that
// name the most things hold; of those the largest spacing.
class CDesignSpacingRules {
public:
    virtual ~CDesignSpacingRules() = default;

    void AddRule(const CSpacingRule& rule) { m_rules.push_back(rule); }
    const std::vector<CSpacingRule>& Rules() const { return m_rules; }

    // The spacing two items keep; -1 when no rule applies. Names (empty:
    // any) pick rules made for named items, such as one component's pads.
    long GetSpacing(EItemClass first, const CNetClass* firstNetClass, EItemClass second,
                    const CNetClass* secondNetClass, int layerKey, const CString& firstName,
                    const CString& secondName) const;
    // The largest spacing any rule gives items of the class; 0 when none.
    virtual long GetWorstSpacing(EItemClass itemClass) const;
    // The largest spacing an item of the class on a net of the net class
    // keeps from anything on layers of the key; 0 when none.
    long GetWorstSpacing(EItemClass itemClass, const CNetClass* netClass, int layerKey) const;
    // Classes that rules do not tell apart from others: junctions keep the
    // spacing of tracks, bus terminals that of pads.
    static EItemClass AdjustClass(EItemClass itemClass);

private:
    std::vector<CSpacingRule> m_rules;

public:
    // Sets the spacing of the rule that names exactly what the key names
    // (its spacing aside), adding the rule when there is none.
    void SetSpacing(const CSpacingRule& key, long spacing);
    // The pairs of item classes that rules are kept for: pads, vias, tracks
    // and coppers with each other, each pair once (a rule holds either way
    // round).
    static const std::vector<std::pair<EItemClass, EItemClass>>& SpacingPairs();
};

// A gap record of a differential pair: the gap its two tracks keep; -2
// marks a record without track rules.
struct CDifferentialGap {
    long gap = 0;
};

// Two nets routed side by side, with their gap records.
class CDifferentialPair {
public:
    CDifferentialPair(CNet* first, CNet* second) : m_first(first), m_second(second) {}
    CNet* GetFirstNet() const { return m_first; }
    CNet* GetSecondNet() const { return m_second; }
    void AddGap(long gap) { m_gaps.push_back(CDifferentialGap{gap}); }
    // The gap records in order; null after the last (index from 0).
    const CDifferentialGap* FirstGap(int& index) const {
        index = 0;
        return NextGap(index);
    }
    const CDifferentialGap* NextGap(int& index) const {
        return index < static_cast<int>(m_gaps.size()) ? &m_gaps[index++] : nullptr;
    }

private:
    CNet* m_first;
    CNet* m_second;
    std::vector<CDifferentialGap> m_gaps;
};
