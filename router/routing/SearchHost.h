#pragma once

#include "router/routing/CellHost.h"
#include "router/routing/SearchScratch.h"
#include "router/board/ItemCollections.h"

#include <memory>
#include <vector>

namespace marrowick::routing {

class BoardPushQueries;
class MaximalCell;
class PushQueries;
class RouteCell;
class ViaSiteTileGrid;

// What the cell path search needs of the connection router besides the cell
// machinery: the stop test, the completion of a cell's neighbours, the
// via-site grid, the cells kept from earlier connections, the board's push
// questions, and the frontier and buffers that it keeps between
// connections. The connection router implements it; tests use a small
// stand-in.
class SearchHost : public CellHost {
public:
    ~SearchHost() override;

    // The time limit is over or a stop was requested.
    virtual bool isStopped() const = 0;
    // Every growing neighbour of the cell completed, every obstacle
    // neighbour given its portals.
    virtual void completeNeighbours(RouteCell& cell) = 0;
    virtual ViaSiteTileGrid& viaSiteGrid() = 0;
    // Completed cells survive from one connection to the next.
    virtual bool keepsCells() const = 0;
    // The completed cells that hold a door into one of the items, in id
    // order, appended to result.
    virtual void cellsTouchingItems(const board::ItemSet& items, std::vector<MaximalCell*>& result) = 0;
    // The answers to the push questions; by default the board's own
    // (BoardPushQueries).
    virtual PushQueries& pushQueries();

    // The frontier and buffers of the search; one search at a time.
    SearchScratch& searchScratch() { return scratch_; }
    const SearchScratch& searchScratch() const { return scratch_; }

protected:
    SearchHost();

private:
    SearchScratch scratch_;
    std::unique_ptr<BoardPushQueries> boardQueries_;
};

} // namespace marrowick::routing
