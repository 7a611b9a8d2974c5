/*
 * Makes the door between an item and a cell by intersecting their shapes once, at construction,
 * and keeps one search state for it.
 */
#include "router/routing/ItemPortal.h"

#include "router/routing/ItemRouteData.h"
#include "router/routing/RouteCell.h"
#include "router/board/BoardItem.h"
#include "router/geometry/LineBoundedShape.h"

#include <stdexcept>
#include <string>

namespace marrowick::routing {

ItemPortal::ItemPortal(board::BoardItemPtr item, int shapeIndex, RouteCell* cell,
                       const geometry::ConvexPolygonShapePtr& itemShape)
    : Portal(PortalKind::ITEM_PORTAL), item_(std::move(item)), cell_(cell), shapeIndex_(shapeIndex),
      doorShape_(cell && itemShape && cell->shape() ? itemShape->intersection(*cell->shape())
                                                    : geometry::LineBoundedShape::EMPTY) {}

// peek does not create route data, so asking leaves the item untouched; an item without any counts
// as a destination.
bool ItemPortal::isDestination() const {
    const ItemRouteData* data = ItemRouteData::peek(*item_);
    return !data || !data->isStart();
}

// The door has a single section, so an index other than 0 throws.
SectionSearchState& ItemPortal::sectionState(int section) {
    if (section != 0) throw std::out_of_range("item portal section " + std::to_string(section));
    return sectionState_;
}

} // namespace marrowick::routing
