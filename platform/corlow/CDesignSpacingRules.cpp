/*
 * Works out the spacing between two kinds of item by folding rules through SpacingLookup, which
 * prefers the rule that names most and, on a tie, the larger spacing. Area lookups use the same
 * fold on a different choice of rules, while the worst-spacing queries ignore how specific a rule
 * is and take the maximum. When no rule matches, the pair lookups return -1 and the worst-spacing
 * queries 0.
 */
#include "platform/corlow/CDesignSpacingRules.h"

#include <algorithm>

namespace {

// Only the rule's side can be a wildcard: asking with the "any" value itself matches just those
// rules that hold it too.
template <typename T>
bool Matches(const T& ruleValue, const T& any, const T& value) {
    return ruleValue == any || ruleValue == value;
}

bool NameMatches(const CString& rule, const CString& name) {
    return rule.IsEmpty() || rule.CompareNoCase(name) == 0;
}

// How many things a rule names: the more, the more it holds.
int Weight(const CSpacingRule& r) {
    // Each test adds 0 or 1, so weights run from 0 to 7. A pad-to-track rule limited to one layer
    // weighs 3 and beats a plain pad-to-track rule, which weighs 2, even if its spacing is
    // smaller.
    return (r.first != kAnyItem) + (r.second != kAnyItem) + (r.firstNetClass != nullptr) +
           (r.secondNetClass != nullptr) + (r.layerKey >= 0) + !r.firstName.IsEmpty() + !r.secondName.IsEmpty();
}

bool SideMatches(EItemClass ruleClass, const CNetClass* ruleNetClass, const CString& ruleName, EItemClass itemClass,
                 const CNetClass* netClass, const CString& name) {
    return Matches(ruleClass, kAnyItem, itemClass) && Matches(ruleNetClass, static_cast<const CNetClass*>(nullptr), netClass) &&
           NameMatches(ruleName, name);
}

} // namespace

namespace {

// Of the rules that match the pair those that name most hold, of those the
// largest spacing. Folded one rule at a time.
struct SpacingLookup {
    EItemClass first;
    const CNetClass* firstNetClass;
    EItemClass second;
    const CNetClass* secondNetClass;
    int layerKey;
    // The names are held by reference, so the caller's strings must outlive the lookup.
    const CString& firstName;
    const CString& secondName;
    long best = -1;
    // Starts below the lowest real weight, so that a rule naming nothing at all, weight 0, can
    // still be taken.
    int bestWeight = -1;

    void Take(const CSpacingRule& r) {
        // A negative layer key in a rule means every layer.
        if (r.layerKey >= 0 && r.layerKey != layerKey) return;
        const bool forwards = SideMatches(r.first, r.firstNetClass, r.firstName, first, firstNetClass, firstName) &&
                              SideMatches(r.second, r.secondNetClass, r.secondName, second, secondNetClass, secondName);
        // Rules hold in both directions: one for pad to track also answers track to pad. Class,
        // net class and name swap together, so a side is never matched half against one item and
        // half against the other.
        const bool backwards = SideMatches(r.first, r.firstNetClass, r.firstName, second, secondNetClass, secondName) &&
                               SideMatches(r.second, r.secondNetClass, r.secondName, first, firstNetClass, firstName);
        if (!forwards && !backwards) return;
        const int w = Weight(r);
        // With rules of weight 2 spacing 10, weight 3 spacing 6 and weight 3 spacing 8, best goes
        // 10, 6, 8. The result doesn't depend on the order of the rules.
        if (w > bestWeight || (w == bestWeight && r.spacing > best)) {
            bestWeight = w;
            best = r.spacing;
        }
    }
};

} // namespace

long CDesignSpacingRules::GetSpacing(EItemClass first, const CNetClass* firstNetClass, EItemClass second,
                                     const CNetClass* secondNetClass, int layerKey, const CString& firstName,
                                     const CString& secondName) const {
    SpacingLookup lookup{first, firstNetClass, second, secondNetClass, layerKey, firstName, secondName};
    for (const CSpacingRule& r : m_rules) lookup.Take(r);
    return lookup.best;
}

long CDesignSpacingRules::GetSpacingInArea(EItemClass first, const CNetClass* firstNetClass, EItemClass second,
                                           const CNetClass* secondNetClass, int layerKey, const CString& layerName,
                                           const CString& areaName) const {
    // The general rules and those bound to the area (or, for a general
    // lookup, limited to the layer's name); rules for named items aside.
    const CString none;
    SpacingLookup lookup{first, firstNetClass, second, secondNetClass, layerKey, none, none};
    // Once an area is named, the general rules drop out, so an area without a matching rule gives
    // -1 rather than the general spacing.
    if (areaName.IsEmpty())
        for (const CSpacingRule& r : m_rules)
            if (r.firstName.IsEmpty() && r.secondName.IsEmpty()) lookup.Take(r);
    for (const AreaRule& a : m_areaRules)
        if (a.areaName.CompareNoCase(areaName) == 0 &&
            (a.layerName.IsEmpty() || a.layerName.CompareNoCase(layerName) == 0))
            lookup.Take(a.rule);
    return lookup.best;
}

long CDesignSpacingRules::GetWorstSpacing(EItemClass itemClass) const {
    // Net classes, layers and names are ignored, so the result is an upper bound for what
    // GetSpacing can return for this class against any partner.
    long worst = 0;
    for (const CSpacingRule& r : m_rules)
        if (Matches(r.first, kAnyItem, itemClass) || Matches(r.second, kAnyItem, itemClass))
            worst = std::max(worst, r.spacing);
    return worst;
}

long CDesignSpacingRules::GetWorstSpacing(EItemClass itemClass, const CNetClass* netClass, int layerKey) const {
    long worst = 0;
    for (const CSpacingRule& r : m_rules) {
        if (r.layerKey >= 0 && r.layerKey != layerKey) continue;
        // Class and net class must match on the same side of the rule. The other side and the item
        // names are not looked at, so rules for named items count too.
        const bool first = Matches(r.first, kAnyItem, itemClass) && Matches(r.firstNetClass, static_cast<const CNetClass*>(nullptr), netClass);
        const bool second = Matches(r.second, kAnyItem, itemClass) && Matches(r.secondNetClass, static_cast<const CNetClass*>(nullptr), netClass);
        if (first || second) worst = std::max(worst, r.spacing);
    }
    return worst;
}

// Junctions take the rules of tracks and bus terminals those of pads. The lookups above don't
// apply this themselves; they compare the class as given.
EItemClass CDesignSpacingRules::AdjustClass(EItemClass itemClass) {
    switch (itemClass) {
    case kJunctionItem: return kTrackItem;
    case kBusTerminalItem: return kPadItem;
    default: return itemClass;
    }
}

void CDesignSpacingRules::SetSpacing(const CSpacingRule& key, long spacing) {
    for (CSpacingRule& rule : m_rules) {
        // Wildcards are compared here as plain values, so setting a general rule never overwrites
        // a more specific one. The spacing inside key is ignored in favour of the argument.
        if (rule.first == key.first && rule.second == key.second && rule.firstNetClass == key.firstNetClass &&
            rule.secondNetClass == key.secondNetClass && rule.layerKey == key.layerKey &&
            rule.firstName == key.firstName && rule.secondName == key.secondName) {
            rule.spacing = spacing;
            return;
        }
    }
    CSpacingRule added = key;
    added.spacing = spacing;
    m_rules.push_back(added);
}

const std::vector<std::pair<EItemClass, EItemClass>>& CDesignSpacingRules::SpacingPairs() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const std::vector<std::pair<EItemClass, EItemClass>> pairs = [] {
        const EItemClass classes[] = {kPadItem, kViaItem, kTrackItem, kCopperItem};
        std::vector<std::pair<EItemClass, EItemClass>> made;
        // Starting j at i lists each unordered pair once, including a class with itself: 4 + 3 + 2
        // + 1 = 10 pairs, from pad-pad to copper-copper.
        for (int i = 0; i < 4; ++i)
            for (int j = i; j < 4; ++j) made.emplace_back(classes[i], classes[j]);
        return made;
    }();
    return pairs;
}
