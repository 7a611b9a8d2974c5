#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

class CDesign;
class CPadStyle;
class CTrackStyle;
struct CLayerSpan;

// One entry of a board's net styles: the track styles, via style and via
// protection that nets of a class take on a layer or layer span, in general
// or inside the rule check area of a name.
//
// How an entry matches (the rule every lookup and the design reader share):
// - net class: an entry id of -1 matches every class id, another id only
//   that id; an entry class name that is not empty matches only that name
//   (without regard to case). A lookup without a net class passes the empty
//   name and id -1.
// - layer: entry layer key 3 matches every layer, another key only that
//   key; an entry layer name that is not empty matches only that name.
// - layer span: an entry without a span matches every span, one with a span
//   only that span (a lookup without a span finds only entries without one).
// - area: an entry with an empty area name matches only general lookups
//   (empty area name), an entry bound to an area only lookups of that area
//   name (without regard to case). The matches without an area argument do
//   not look at the area.
// - what the entry gives: track-style matches need a default or alternate
//   track style, via-style matches a via style or net via styles,
//   via-protection matches a protection other than -1.
class CNetStyles {
public:
    static constexpr int kAnyLayerKey = 3;

    CTrackStyle* alternateTrackStyle = nullptr;
    CTrackStyle* defaultTrackStyle = nullptr;
    CPadStyle* viaStyle = nullptr;
    // Via styles by net, where an entry gives several.
    std::vector<CPadStyle*> netViaStyles;
    CString areaName;
    CLayerSpan* layerSpan = nullptr;
    CString netClassName;
    int netClassId = -1;
    int layerKey = kAnyLayerKey;
    CString layerName;
    bool viasAllowed = true;
    int viaProtection = -1;

    CTrackStyle* GetDefaultTrackStyle() const { return defaultTrackStyle; }
    CTrackStyle* GetAlternateTrackStyle() const { return alternateTrackStyle; }
    CPadStyle* GetViaStyle() const { return viaStyle; }
    CPadStyle* FirstNetViaStyle(POSITION& pos) const;
    CPadStyle* NextNetViaStyle(POSITION& pos) const;
    bool IsGeneral() const { return areaName.IsEmpty(); }

    bool MatchNetClassName(const CString& name) const;
    bool MatchNetClass(const CString& name, int id) const;
    bool MatchLayer(int key, const CString& name) const;
    bool MatchSpan(const CLayerSpan* span) const { return !layerSpan || layerSpan == span; }
    bool MatchArea(const CString& area) const;

    bool IsMatchedForTrackStyle(const CString& netClassName, int netClassId, int key, const CString& layer) const;
    bool IsMatchedForTrackStyle(const CString& netClassName, int netClassId, int key, const CString& layer,
                                const CString& area) const;
    bool IsMatchedForViaStyle(const CString& netClassName, int netClassId, const CLayerSpan* span) const;
    bool IsMatchedForViaStyle(const CString& netClassName, int netClassId, const CLayerSpan* span,
                              const CString& area) const;
    bool IsMatchedForViaProtection(const CString& netClassName, int netClassId, const CLayerSpan* span) const;
    bool IsMatchedForViaProtection(const CString& netClassName, int netClassId, const CLayerSpan* span,
                                   const CString& area) const;
};

// What a board takes where no net styles entry gives a style: the default
// track style, via style and via protection, and the styles a net class is
// given when net styles turn back into local styles.
struct CNetStylesDefaults {
    CTrackStyle* trackStyle = nullptr;
    CPadStyle* viaStyle = nullptr;
    int viaProtection = 0;
    CTrackStyle* netClassTrackStyle = nullptr;
    CTrackStyle* netClassAlternateStyle = nullptr;
    CPadStyle* netClassViaStyle = nullptr;
    CTrackStyle* GetTrackStyle() const { return trackStyle; }
    CPadStyle* GetViaStyle() const { return viaStyle; }
    int GetViaProtection() const { return viaProtection; }
};

// The net styles of a design: the entries in precedence order (the first
// match wins; the rank of an entry is its place), the switch that puts them
// in use and the defaults. Every find walks the entries as they stand.
//
// Threads: like the rest of the data model, one thread at a time.
class CNetStylesTable {
public:
    bool IsUsingNetStyles() const { return m_using; }
    void SetUsingNetStyles(bool on) { m_using = on; }
    CNetStylesDefaults& GetDefaults() { return m_defaults; }

    // The entries in order; null after the last.
    CNetStyles* FirstNetStyles(POSITION& pos) const;
    CNetStyles* NextNetStyles(POSITION& pos) const;
    int CountNetStyles() const { return static_cast<int>(m_entries.size()); }
    // The entry's rank (0 first); INT_MAX for an entry not in the table.
    int GetNetStylesOrder(const CNetStyles* entry) const;

    CNetStyles* FindNetStylesForTrackStyle(const CString& netClassName, int netClassId, int layerKey,
                                           const CString& layerName, const CString& areaName) const;
    CNetStyles* FindNetStylesForViaStyle(const CString& netClassName, int netClassId, const CLayerSpan* span,
                                         const CString& areaName) const;
    // The first entry for the class, span and area, whatever it gives.
    CNetStyles* FindNetStylesForNoVias(const CString& netClassName, int netClassId, const CLayerSpan* span,
                                       const CString& areaName) const;
    // The first entry with exactly these keys (the host's editable entry);
    // the flags are the host's and not looked at.
    CNetStyles* FindNetStyles(const CString& netClassName, int netClassId, int layerKey, const CString& layerName,
                              const CLayerSpan* span, const CString& areaName, int flags) const;

    // Appends an entry (last in precedence) and answers it.
    CNetStyles* AddNetStyles(CTrackStyle* alternate, CTrackStyle* defaultStyle, CPadStyle* via,
                             const CString& netClassName, int netClassId, int layerKey, CLayerSpan* span,
                             const CString& layerName, const CString& areaName);
    // Inserts an entry at the rank (the end when beyond it).
    CNetStyles* InsertNetStyles(int rank, const CNetStyles& entry);
    void DeleteNetStyles(CNetStyles* entry);

private:
    std::vector<std::unique_ptr<CNetStyles>> m_entries;
    CNetStylesDefaults m_defaults;
    bool m_using = false;
};
