/*
 * Finds the spacing and differential pair rules that apply at one point of a design. The lookups
 * by point walk the rule check areas, skip those that miss the layer or the point, and ask for the
 * rule under the area's name. If no area supplies an answer, the rule with an empty area name
 * applies. Negative results are markers, not distances: -1 means no value, and a gap of -2 means
 * the pair is not allowed.
 */
#include "designbasics/rules/AreaRules.h"

#include "designbasics/rules/RuleAreas.h"
#include "platform/corlow/CPcbItems.h"

using namespace rules_detail;

namespace {

const CDesignSpacingRules* SpacingRules(CDesign* design) {
    return design && design->HasPcbItems() ? &design->PcbItems().SpacingRules() : nullptr;
}

} // namespace

long GetSpacingAtPoint(CDesign* design, EItemClass class1, CNetClass* netClass1, EItemClass class2,
                       CNetClass* netClass2, const CPoint& point, CLayer* layer) {
    const CDesignSpacingRules* rules = SpacingRules(design);
    if (!rules) return -1;
    long result = -1;
    POSITION pos = nullptr;
    for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true)) {
        CLayer* onLayer = area->GetLayer();
        if (layer) {
            // Without a given layer the area's own layer is used; with one, AreaLayerFor picks the
            // layer or rules the area out.
            onLayer = AreaLayerFor(area, layer);
            if (!onLayer) continue;
        }
        if (!AreaHoldsPoint(area, point)) continue;
        const long spacing = rules->GetSpacingInArea(class1, netClass1, class2, netClass2, LayerKey(onLayer),
                                                     CommonLayerName(onLayer), area->GetName());
        // The largest spacing wins where areas overlap: 200 and 300 give 300.
        if (spacing >= result) result = spacing;
    }
    if (result != -1) return result;
    return rules->GetSpacingInArea(class1, netClass1, class2, netClass2, LayerKey(layer), CommonLayerName(layer), CString());
}

long GetDiffPairGapAtPoint(CDesign* design, CDifferentialPair* pair, const CPoint& point, CLayer* layer) {
    if (!pair) return -1;
    const int key = LayerKey(layer);
    const CString name = OwnLayerName(layer);
    bool areaSpecific = false;
    const long worst = pair->GetWorstMinimumGap(key, name, areaSpecific);
    if (!areaSpecific) return worst;
    const long general = pair->GetMinimumGap(key, name, CString());
    long best = -1;
    if (design) {
        POSITION pos = nullptr;
        for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true)) {
            if (!AreaFitsLayer(area, layer) || !AreaHoldsPoint(area, point)) continue;
            const long gap = pair->GetMinimumGap(key, name, area->GetName());
            // Negative gaps, -2 included, are passed over here: 150, -2 and 200 give 200, and -2
            // alone leaves the general gap.
            if (gap >= 0 && gap >= best) best = gap;
        }
    }
    return best >= 0 ? best : general;
}

long GetDiffPairAllowedAtPoint(CDesign* design, CDifferentialPair* pair, const CPoint& point, CLayer* layer) {
    if (!pair) return 0;
    const int key = LayerKey(layer);
    const CString name = OwnLayerName(layer);
    bool held = false, allowed = true;
    if (design) {
        POSITION pos = nullptr;
        for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true)) {
            if (!AreaFitsLayer(area, layer) || !AreaHoldsPoint(area, point)) continue;
            held = true;
            allowed = pair->GetMinimumGap(key, name, area->GetName()) != -2;
        }
    }
    // The general rule counts only when no area holds the point, so an area can allow what the
    // general rule forbids.
    if (!held) allowed = pair->GetMinimumGap(key, name, CString()) != -2;
    return allowed ? 1 : 0;
}

// Looks for -2 among the pair's gaps whatever their layer or area, and stops at the first one.
bool DiffPairHasNoTrackRules(CDifferentialPair* pair) {
    if (!pair) return false;
    int index = 0;
    for (const CDifferentialGap* g = pair->FirstGap(index); g; g = pair->NextGap(index))
        if (g->gap == -2) return true;
    return false;
}
