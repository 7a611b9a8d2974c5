#pragma once

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace marrowick::board {
class ItemSearchTree;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

class RouteCell;

// The free-space cells of one connection router: the growing cells still to
// be completed, the completed cells (each also stored in the search tree of
// the clearance class), the arena they live in and the ids they get. The
// connection router keeps one; tests drive one by hand.
//
// Threads: one thread at a time (the router's worker).
class CellBook final : public CellHost {
public:
    // Told what the book shows and drops, for a picture of the cells; and
    // of failures, which the book catches.
    class Observer {
    public:
        virtual ~Observer() = default;
        // A completed cell (obstacle false) or an obstacle cell given its
        // portals (obstacle true).
        virtual void cellShown(const RouteCell& cell, bool obstacle) = 0;
        // A completed cell removed from the book.
        virtual void cellGone(const RouteCell& cell) = 0;
        // Every cell dropped.
        virtual void cellsCleared() = 0;
        virtual void failed(std::string_view phase, std::string_view what) = 0;
    };

    // The book works in the search tree of the clearance class.
    CellBook(board::RouterBoard& board, int clearanceClass, std::unique_ptr<CellArena> arena);
    CellBook(board::RouterBoard& board, int clearanceClass);
    ~CellBook() override;
    CellBook(const CellBook&) = delete;
    CellBook& operator=(const CellBook&) = delete;

    // Null: nobody is told.
    void setObserver(Observer* observer) { observer_ = observer; }
    void setNet(int net) { net_ = net; }

    // ---- CellHost
    int currentNet() const override { return net_; }
    int nextCellId() override { return ++cellIdCounter_; }
    GrowingCell& createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                   geometry::ConvexPolygonShapePtr containedShape) override;
    void detachCell(RouteCell& cell) override;
    // The growing cell split into obstacle-free pieces, each completed by the
    // grower; empty when that throws (told to the observer).
    std::vector<MaximalCell*> completeGrowingCell(GrowingCell& cell) override;
    board::ItemSearchTree* tree() const override { return tree_; }
    board::RouterBoard& board() const override { return *board_; }
    CellArena& arena() override { return *arena_; }

    // A growing cell over the whole board box (in the tree's cell form) that
    // must contain the shape.
    GrowingCell& growingCellContaining(const geometry::ConvexPolygonShapePtr& shape, int layer);
    // The grower's result registered in the tree; null when the grower gave
    // up or the cell has no area.
    MaximalCell* completeAndRegister(GrowingCell& cell);
    // Every growing neighbour completed, every obstacle neighbour given its
    // portals. Completing a neighbour can add portals to the cell's own list
    // (and move it): the walk starts over after each.
    void completeNeighbours(RouteCell& cell);
    // Completes pending cells, oldest first, until none is left or the limit
    // of completed cells is reached.
    void completeAll(std::size_t limit);
    void removeGrowingCell(GrowingCell& cell);
    // A completed cell leaves (kept cells, changed board): its neighbours get
    // growing cells beyond the shared edges in its place.
    void removeMaximalCell(MaximalCell& cell);
    // Every completed cell checked against the tree; false on any breach
    // (each printed).
    bool validate();

    // Oldest first.
    const std::vector<GrowingCell*>& pending() const;
    const std::vector<MaximalCell*>& completed() const { return completed_; }
    // Every cell dropped: out of the tree, arena reset, ids from 1 again,
    // the items' route data dropped.
    void resetCells();
    // Keeps the completed cells but clears their search states.
    void resetSearchStates();
    // The arena, for the next book; the book is unusable afterwards.
    std::unique_ptr<CellArena> takeArena();

private:
    board::RouterBoard* board_;
    board::ItemSearchTree* tree_;
    std::unique_ptr<CellArena> arena_;
    static constexpr std::size_t MIN_HOLES_TO_CLOSE = 64;
    // Closes the holes of the pending list, keeping the order.
    void compactPending() const;

    // Pending cells oldest first, with holes (null) where cells left: a big
    // search completes and removes thousands of cells, and finding each in
    // the list took a walk over it. Slots before pendingHead_ are holes; the
    // holes are closed when they make up half the list, or when the list is
    // read.
    mutable std::vector<GrowingCell*> pending_;
    mutable std::size_t pendingHead_ = 0;
    mutable std::size_t pendingHoles_ = 0;
    std::vector<MaximalCell*> completed_;
    Observer* observer_ = nullptr;
    int net_ = -1;
    int cellIdCounter_ = 0;
};

} // namespace marrowick::routing
