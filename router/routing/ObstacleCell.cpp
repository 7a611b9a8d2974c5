/*
 * Presents one tree shape of a board item as a cell of the search and joins it by portals to cells
 * of other shapes that share a net with it.
 */
#include "router/routing/ObstacleCell.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellDrawing.h"
#include "router/routing/CellPortal.h"
#include "router/board/BoardItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/output/DrawingContext.h"

namespace marrowick::routing {

// The base takes shape and layer from the item before the member initialiser moves the pointer
// away.
ObstacleCell::ObstacleCell(board::BoardItemPtr item, int shapeIndex, board::ItemSearchTree& tree)
    : RouteCell(CellKind::OBSTACLE, item->treeShapeIn(tree, shapeIndex), item->shapeLayer(shapeIndex)),
      item_(std::move(item)), shapeIndex_(shapeIndex) {}

bool ObstacleCell::linkTo(ObstacleCell& other, CellArena& arena) {
    if (portalsComplete_) return false;
    if (!item_->isPushable() || !other.item_->isPushable() || !item_->sharesNetWith(*other.item_)) return false;
    if (item_ == other.item_) {
        const int gap = shapeIndex_ - other.shapeIndex_;
        if (!item_->isTrace() || (gap != 1 && gap != -1)) return false;
    }
    // One portal is entered in both cells, so that the search can cross it from either side.
    CellPortal& portal = arena.newCellPortal(*this, other, 2);
    addPortal(portal);
    other.addPortal(portal);
    return true;
}

void ObstacleCell::noteOverlap(const board::BoardItem& other) {
    if (!other.isPushable()) coversFixedItem_ = true;
}

void ObstacleCell::draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const {
    fillRouteShape(graphics, context, shape(), layer(), context.getKeepoutColours(), intensity);
}

} // namespace marrowick::routing
