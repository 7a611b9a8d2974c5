#pragma once

#include "router/routing/Portal.h"
#include "router/board/ItemCollections.h"

namespace marrowick::routing {

// The door of a completed cell into a start or destination item: the item's
// tree shape of one index intersected with the cell.
class ItemPortal final : public Portal {
public:
    // itemShape is the item's tree shape of that index in the cell's tree;
    // the door is its intersection with the cell's shape, the empty shape
    // without cell or item shape.
    ItemPortal(board::BoardItemPtr item, int shapeIndex, RouteCell* cell,
               const geometry::ConvexPolygonShapePtr& itemShape);

    board::BoardItem& item() const { return *item_; }
    const board::BoardItemPtr& sharedItem() const { return item_; }
    int shapeIndex() const { return shapeIndex_; }
    RouteCell* cell() const { return cell_; }
    // The item is not marked as a start item in its route data.
    bool isDestination() const;

    // Portal
    int dimension() const override { return 2; }
    int sectionCount() const override { return 1; }
    SectionSearchState& sectionState(int section) override;
    geometry::ConvexPolygonShapePtr shape() const override { return doorShape_; }
    RouteCell* otherCell(const RouteCell&) const override { return nullptr; }
    void resetSearchStates() override { sectionState_.reset(); }

private:
    board::BoardItemPtr item_;
    RouteCell* cell_;
    int shapeIndex_;
    geometry::ConvexPolygonShapePtr doorShape_;
    SectionSearchState sectionState_;
};

} // namespace marrowick::routing
