#include "platform/corlow/CDesignSpacingRules.h"

#include <algorithm>

namespace {

template <typename T>
bool Matches(const T& ruleValue, const T& any, const T& value) {
    return ruleValue == any || ruleValue == value;
}

bool NameMatches(const CString& rule, const CString& name) {
    return rule.IsEmpty() || rule.CompareNoCase(name) == 0;
}

// How many things a rule names: the more, the more it holds.
int Weight(const CSpacingRule& r) {
    return (r.first != kAnyItem) + (r.second != kAnyItem) + (r.firstNetClass != nullptr) +
           (r.secondNetClass != nullptr) + (r.layerKey >= 0) + !r.firstName.IsEmpty() + !r.secondName.IsEmpty();
}

bool SideMatches(EItemClass ruleClass, const CNetClass* ruleNetClass, const CString& ruleName, EItemClass itemClass,
                 const CNetClass* netClass, const CString& name) {
    return Matches(ruleClass, kAnyItem, itemClass) && Matches(ruleNetClass, static_cast<const CNetClass*>(nullptr), netClass) &&
           NameMatches(ruleName, name);
}

} // namespace

long CDesignSpacingRules::GetSpacing(EItemClass first, const CNetClass* firstNetClass, EItemClass second,
                                     const CNetClass* secondNetClass, int layerKey, const CString& firstName,
                                     const CString& secondName) const {
    long best = -1;
    int bestWeight = -1;
    for (const CSpacingRule& r : m_rules) {
        if (r.layerKey >= 0 && r.layerKey != layerKey) continue;
        const bool forwards = SideMatches(r.first, r.firstNetClass, r.firstName, first, firstNetClass, firstName) &&
                              SideMatches(r.second, r.secondNetClass, r.secondName, second, secondNetClass, secondName);
        const bool backwards = SideMatches(r.first, r.firstNetClass, r.firstName, second, secondNetClass, secondName) &&
                               SideMatches(r.second, r.secondNetClass, r.secondName, first, firstNetClass, firstName);
        if (!forwards && !backwards) continue;
        const int w = Weight(r);
        if (w > bestWeight || (w == bestWeight && r.spacing > best)) {
            bestWeight = w;
            best = r.spacing;
        }
    }
    return best;
}

long CDesignSpacingRules::GetWorstSpacing(EItemClass itemClass) const {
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
        const bool first = Matches(r.first, kAnyItem, itemClass) && Matches(r.firstNetClass, static_cast<const CNetClass*>(nullptr), netClass);
        const bool second = Matches(r.second, kAnyItem, itemClass) && Matches(r.secondNetClass, static_cast<const CNetClass*>(nullptr), netClass);
        if (first || second) worst = std::max(worst, r.spacing);
    }
    return worst;
}

EItemClass CDesignSpacingRules::AdjustClass(EItemClass itemClass) {
    switch (itemClass) {
    case kJunctionItem: return kTrackItem;
    case kBusTerminalItem: return kPadItem;
    default: return itemClass;
    }
}

void CDesignSpacingRules::SetSpacing(const CSpacingRule& key, long spacing) {
    for (CSpacingRule& rule : m_rules) {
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
    static const std::vector<std::pair<EItemClass, EItemClass>> pairs = [] {
        const EItemClass classes[] = {kPadItem, kViaItem, kTrackItem, kCopperItem};
        std::vector<std::pair<EItemClass, EItemClass>> made;
        for (int i = 0; i < 4; ++i)
            for (int j = i; j < 4; ++j) made.emplace_back(classes[i], classes[j]);
        return made;
    }();
    return pairs;
}
