#pragma once

#include "router/routing/SearchHost.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/routing/CellBook.h"
#include "router/board/RouterBoard.h"

#include <memory>

namespace marrowick::routing::testing {

// The part of a connection router that the cell path search needs, for
// tests: the cell machinery of CellBook, a via-site grid, a stop after a
// number of stop tests, and push questions that tests may replace.
class SearchTestHost final : public SearchHost {
public:
    SearchTestHost(board::RouterBoard& board, int clearanceClass, int net, int tileSize = 10000);
    ~SearchTestHost() override;

    CellBook& cells() { return cells_; }
    // The search stops after this many stop tests (negative: never).
    void stopAfter(long tests) { stopAfter_ = tests; }
    long stopTests() const { return stopTests_; }
    // Push questions to use instead of the board's (null: the board's).
    void usePushQueries(PushQueries* queries) { queries_ = queries; }
    // Cells out of the tree, arena and grid reset, route data dropped.
    void resetCells();

    // SearchHost
    bool isStopped() const override;
    void completeNeighbours(RouteCell& cell) override { cells_.completeNeighbours(cell); }
    ViaSiteTileGrid& viaSiteGrid() override { return grid_; }
    bool keepsCells() const override { return false; }
    void cellsTouchingItems(const board::ItemSet&, std::vector<MaximalCell*>&) override {}
    PushQueries& pushQueries() override;

    // CellHost
    int currentNet() const override { return cells_.currentNet(); }
    int nextCellId() override { return cells_.nextCellId(); }
    GrowingCell& createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                   geometry::ConvexPolygonShapePtr containedShape) override {
        return cells_.createGrowingCell(std::move(shape), layer, std::move(containedShape));
    }
    void detachCell(RouteCell& cell) override { cells_.detachCell(cell); }
    std::vector<MaximalCell*> completeGrowingCell(GrowingCell& cell) override {
        return cells_.completeGrowingCell(cell);
    }
    board::ItemSearchTree* tree() const override { return cells_.tree(); }
    board::RouterBoard& board() const override { return cells_.board(); }
    CellArena& arena() override { return cells_.arena(); }

private:
    CellBook cells_;
    ViaSiteTileGrid grid_;
    PushQueries* queries_ = nullptr;
    long stopAfter_ = -1;
    mutable long stopTests_ = 0;
};

} // namespace marrowick::routing::testing
