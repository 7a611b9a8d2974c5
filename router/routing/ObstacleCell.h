#pragma once

#include "router/routing/RouteCell.h"
#include "router/board/ItemCollections.h"

namespace marrowick::board {
class ItemSearchTree;
} // namespace marrowick::board

namespace marrowick::routing {

class CellArena;

// One tree shape of a board item seen as a cell, for a search that may rip
// the item up. Made on demand through the item's route data; its portals are
// added by the cell grower when the search first reaches it.
class ObstacleCell final : public RouteCell {
public:
    // The shape is the item's tree shape of that index in the tree, the
    // layer its layer.
    ObstacleCell(board::BoardItemPtr item, int shapeIndex, board::ItemSearchTree& tree);

    board::BoardItem& item() const { return *item_; }
    const board::BoardItemPtr& sharedItem() const { return item_; }
    int shapeIndex() const { return shapeIndex_; }
    bool portalsComplete() const { return portalsComplete_; }
    void setPortalsComplete() { portalsComplete_ = true; }
    // The room overlaps an item that may be neither pushed nor ripped up
    // (the pin a trace ends at, a pin whose tree box reaches under it): a
    // way through the room may run into it. Set by the cell grower when it
    // completes the cell.
    bool coversFixedItem() const { return coversFixedItem_; }
    // The cell grower found the room overlapping `other` in an area.
    void noteOverlap(const board::BoardItem& other);

    // While this cell's portals are not complete: joins the two cells by an
    // overlap portal when both items may be ripped up, share a net, and are
    // different items or neighbouring shapes of one trace. Whether a portal
    // was made.
    bool linkTo(ObstacleCell& other, CellArena& arena);

    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const override;

private:
    board::BoardItemPtr item_;
    int shapeIndex_;
    bool portalsComplete_ = false;
    bool coversFixedItem_ = false;
};

} // namespace marrowick::routing
