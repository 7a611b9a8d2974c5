#pragma once

// How routing rules see the rule check areas of a design: whether an area
// holds a point, fits a layer or a span, and the keys by which rules know a
// layer. Internal to the library.

#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CNetStyles.h"
#include "platform/pellan/CPoint.h"

namespace rules_detail {

// A point lies in an area inside its extents (bounds included) and its
// outline (edge included).
inline bool AreaHoldsPoint(const CArea* area, const CPoint& point) {
    if (!area->GetBasicExtents().Contains(point)) return false;
    return area->Shape().Contains(CLargePoint(point), true, false);
}

// The layer the area's layer resolves for the layer; an area of no layer
// stands on every layer.
inline CLayer* AreaLayerFor(const CArea* area, CLayer* layer) {
    CLayer* own = area->GetLayer();
    if (!own) return layer;
    return own->ResolveLayer(layer);
}

// Whether the area fits the layer; with no layer given every area fits.
inline bool AreaFitsLayer(const CArea* area, CLayer* layer) {
    return !layer || !area->GetLayer() || area->GetLayer()->ResolveLayer(layer) != nullptr;
}

// Whether the area's layer covers the span; with no span every area fits.
inline bool AreaFitsSpan(const CArea* area, const CLayerSpan* span) {
    return !span || !area->GetLayer() || area->GetLayer()->CoversSpan(span);
}

inline bool HasRuleCheckAreas(const CDesign* design) {
    POSITION pos = nullptr;
    return design && design->FirstRuleCheckArea(pos, true) != nullptr;
}

// Layer key and name as rules take them: key 3 and the common name of no
// layer when none is given.
inline int LayerKey(const CLayer* layer) {
    return layer ? layer->key : CNetStyles::kAnyLayerKey;
}
inline CString CommonLayerName(const CLayer* layer) {
    return CDesignSpacingRules::GetCommonLayerName(layer);
}
inline CString OwnLayerName(const CLayer* layer) {
    return layer ? layer->GetName() : CString();
}

inline CString NetClassName(const CNetClass* netClass) {
    return netClass ? netClass->GetName() : CString();
}
inline int NetClassId(const CNetClass* netClass) {
    return netClass ? netClass->GetId() : -1;
}

// Whether some rule check area of the name, whose layer covers the span,
// holds the point.
inline bool NamedAreaHoldsPoint(const CDesign* design, const CString& name, const CLayerSpan* span,
                                const CPoint& point) {
    POSITION pos = nullptr;
    for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true))
        if (area->GetName().CompareNoCase(name) == 0 && AreaFitsSpan(area, span) && AreaHoldsPoint(area, point))
            return true;
    return false;
}

} // namespace rules_detail
