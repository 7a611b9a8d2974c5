#pragma once

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/board/RouterBoard.h"

#include <vector>

namespace marrowick::routing::testing {

// The cell machinery of a connection router, as far as the cells and
// growers need it: pending and completed cells, completion through the
// grower of the tree, the arena. Tests drive it by hand.
class CellTestHost : public CellHost {
public:
    CellTestHost(board::RouterBoard& board, int clearanceClass, int net);
    ~CellTestHost() override;

    void setNet(int net) { net_ = net; }

    // CellHost
    int currentNet() const override { return net_; }
    int nextCellId() override { return ++cellIdCounter_; }
    GrowingCell& createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                   geometry::ConvexPolygonShapePtr containedShape) override;
    void detachCell(RouteCell& cell) override;
    std::vector<MaximalCell*> completeGrowingCell(GrowingCell& cell) override;
    board::ItemSearchTree* tree() const override { return tree_; }
    board::RouterBoard& board() const override { return *board_; }
    CellArena& arena() override { return arena_; }

    // A growing cell over the whole board box (in the tree's cell form) that
    // must contain the shape.
    GrowingCell& growingCellContaining(const geometry::ConvexPolygonShapePtr& shape, int layer);
    // The grower's result registered in the tree; null when the grower gave
    // up or the cell has no area.
    MaximalCell* completeAndRegister(GrowingCell& cell);
    // Every growing neighbour completed, every obstacle neighbour given its
    // portals.
    void completeNeighbours(RouteCell& cell);
    // Completes pending cells, oldest first, until none is left or the limit
    // of completed cells is reached.
    void completeAll(std::size_t limit);
    void removeGrowingCell(GrowingCell& cell);

    const std::vector<GrowingCell*>& pending() const { return pending_; }
    const std::vector<MaximalCell*>& completed() const { return completed_; }
    // Cells out of the tree, arena reset.
    void resetCells();

private:
    board::RouterBoard* board_;
    board::ItemSearchTree* tree_;
    CellArena arena_;
    std::vector<GrowingCell*> pending_;
    std::vector<MaximalCell*> completed_;
    int net_;
    int cellIdCounter_ = 0;
};

} // namespace marrowick::routing::testing
