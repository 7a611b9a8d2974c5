#pragma once

// The layer a design item stands on, as the display services need it.
// Internal to the library.

#include "platform/corlow/CArea.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"

namespace visibility_detail {

// Null for items of no layer.
inline CLayer* ItemLayer(CDesignItem* item) {
    if (auto* track = dynamic_cast<CTrack*>(item)) return track->layer;
    if (auto* point = dynamic_cast<CConnectPoint*>(item)) return point->GetLayer();
    if (auto* shape = dynamic_cast<CLayerShape*>(item)) return shape->layer;
    if (auto* piece = dynamic_cast<CBoardShapeItem*>(item)) return piece->layer;
    if (auto* area = dynamic_cast<CArea*>(item)) return area->GetLayer();
    if (auto* copper = dynamic_cast<CCommonShape*>(item)) return copper->GetLayer();
    if (auto* instance = dynamic_cast<CSymbolInstance*>(item)) return instance->GetLayer();
    if (auto* dimension = dynamic_cast<CLinearDimension*>(item)) return dimension->layer;
    return nullptr;
}

} // namespace visibility_detail
