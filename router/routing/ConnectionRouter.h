#pragma once

#include "router/routing/CellArena.h"
#include "router/routing/CellBook.h"
#include "router/routing/ConnectionOutcome.h"
#include "router/routing/SearchHost.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/board/ConnectionRouterHandle.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/Clock.h"
#include "router/geometry/TimeBudget.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace marrowick::board {
class DrawingContext;
class Graphics;
class RouterBoard;
class StopHandle;
} // namespace marrowick::board

namespace marrowick::routing {

class PathTracer;
class RouteParameters;

// What the router did for one connection.
struct ConnectionCounters {
    std::int64_t searchSteps = 0;
    std::int64_t frontierPushes = 0;
    std::int64_t cellsGrown = 0;
    std::int64_t treeQueries = 0; // of the search and of the cell machinery
    std::int64_t shoveChecks = 0;
    std::int64_t milliseconds = 0; // by the router's clock, search to insertion
    // Paths found and traced that the board refused to take (their search
    // time goes to the process's tally only).
    std::int64_t refusedPaths = 0;

    void clear() { *this = ConnectionCounters{}; }
};

// The refused paths of every router of the process so far (figures only:
// they never steer the routing). Threads: any router adds, anyone reads;
// atomic counts, nothing else shared.
struct RefusedPathTally {
    std::atomic<std::int64_t> paths{0};
    std::atomic<std::int64_t> milliseconds{0};
};

// Routes one connection at a time between two sets of board items: runs the
// cell path search, traces the hit into a path, removes what the path rips
// up and inserts the new traces and vias. Between the search steps it owns
// the free-space cells (its CellBook) and the via-site grid.
//
// Cells and portals come from an arena that is reset after every connection
// (unless the cells are kept); the search frontier and buffers stay for the
// next connection. The router board keeps one router at a time (getRouter in
// BoardRouting.h) and makes a new one for most connections: a router that
// goes hands its arena on to the next one, so that the arena's blocks are
// reused rather than allocated again.
//
// Threads: one worker routes; a painting thread may call draw at any time.
// draw never touches the cells themselves: the router publishes the shapes
// of its completed cells and of the obstacle cells it has opened under a
// small lock of its own.
class ConnectionRouter final : public SearchHost, public board::ConnectionRouterHandle {
public:
    // The via-site tiles are five largest vias wide, at least 10000.
    ConnectionRouter(board::RouterBoard& board, int clearanceClass, bool keepCells);
    // What a router that goes leaves for the next: its arena and the
    // frontier and buffers grown by its searches.
    struct ShelvedMemory {
        std::unique_ptr<CellArena> arena;
        std::optional<SearchScratch> scratch;
    };
    ConnectionRouter(const ConnectionRouter&) = delete;
    ConnectionRouter& operator=(const ConnectionRouter&) = delete;
    ~ConnectionRouter() override;

    // The via-site tile size for a largest via extent.
    static int tileSizeFor(double largestViaExtent);

    // Before a connection of the net: with kept cells and another net, the
    // cells that depend on the net go, and so do those touching the net's
    // items. The stop handle may be null; without a time limit only the stop
    // handle ends a search.
    void prepare(int net, const board::StopHandle* stopHandle, std::optional<geometry::TimeBudget> timeLimit);

    // Connects the start items to the destination items; ripped receives the
    // items that the path rips up, and only when the path went in. A throw
    // inside the search, the tracing or the insertion is printed and counted
    // as NO_PATH_FOUND, with the board as it was before the connection.
    ConnectionOutcome routeConnection(const board::ItemSet& startItems, const board::ItemSet& destinationItems,
                                      const RouteParameters& parameters, board::ItemSet& rippedItems);
    // What the last connection's path would have ripped up when the board
    // refused it (or its insertion failed): still on the board, and empty
    // when the path went in.
    const board::ItemSet& refusedRipups() const { return refusedRipups_; }

    // ---- CellHost (the book's)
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
    board::RouterBoard& board() const override { return *board_; }
    CellArena& arena() override { return cells_.arena(); }

    // ---- SearchHost
    // The time limit is over, or the stop handle asks for a stop.
    bool isStopped() const override;
    void completeNeighbours(RouteCell& cell) override { cells_.completeNeighbours(cell); }
    ViaSiteTileGrid& viaSiteGrid() override { return viaSiteGrid_; }
    bool keepsCells() const override { return keepCells_; }
    void cellsTouchingItems(const board::ItemSet& items, std::vector<MaximalCell*>& result) override;

    // ---- ConnectionRouterHandle
    int clearanceClass() const override { return clearanceClass_; }
    bool holdsRooms() const override { return !cells_.completed().empty(); }
    // Forgets the via sites near the item's shapes and drops the completed
    // cells that overlap them.
    void forgetRoomsAt(const board::BoardItem& item) override;
    void release() override;

    // ---- the cells
    CellBook& cells() { return cells_; }
    // A completed cell leaves (kept cells, changed board): its neighbours get
    // growing cells beyond the shared edges in its place.
    void removeMaximalCell(MaximalCell& cell) { cells_.removeMaximalCell(cell); }
    // Every completed cell checked against the tree; false on any breach
    // (each printed).
    bool validateCells() { return cells_.validate(); }
    // Null when none is pending.
    GrowingCell* firstPendingCell() const { return cells_.pending().empty() ? nullptr : cells_.pending().front(); }
    std::span<GrowingCell* const> pendingCells() const { return cells_.pending(); }
    std::span<MaximalCell* const> completedCells() const { return cells_.completed(); }
    void forgetViaSitesNear(const geometry::Shape& shape) { viaSiteGrid_.forgetViaSitesNear(shape); }
    // Drops every cell: out of the tree, arena reset, items' route data
    // dropped.
    void resetCells();
    // Keeps the completed cells but clears every search state.
    void resetCellsKeepingTree();

    // ---- drawing (any thread)
    // The completed cells, then the obstacle cells opened by the search.
    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const;
    // Shapes published for drawing now.
    std::size_t publishedShapeCount() const;

    // ---- measures
    // The counters of the last connection (or of the running one).
    const ConnectionCounters& counters() const { return counters_; }
    static RefusedPathTally& refusedPathTally();
    // The clock of the per-connection time (the monotonic one by default);
    // must outlive the router.
    void setClock(const geometry::Clock& clock) { clock_ = &clock; }

private:
    ConnectionRouter(board::RouterBoard& board, int clearanceClass, bool keepCells, ShelvedMemory memory);

    struct PictureEntry {
        geometry::ConvexPolygonShapePtr shape;
        int layer;
        bool obstacle;
        const void* owner;
    };

    // A search that ends within this many steps without a hit never left
    // its start; the connection is then searched from its other end.
    static constexpr std::int64_t STUCK_SEARCH_STEPS = 2;
    // The search, the tracing and the insertion of one connection.
    ConnectionOutcome routeWithCells(const board::ItemSet& startItems, const board::ItemSet& destinationItems,
                                     const RouteParameters& parameters, board::ItemSet& rippedItems);
    // Removes the ripped connections with their tails and inserts the path.
    ConnectionOutcome insertPath(const PathTracer& path, const RouteParameters& parameters,
                                 board::ItemSet& rippedItems);
    // Two vias of a path closer than this clash on the board.
    double closeViaReach(const RouteParameters& parameters) const;
    void resetAfterConnection();
    void collectCounters(const SearchCounters* search);
    void printFailure(std::string_view phase, std::string_view what) const;
    void publish(const RouteCell& cell, bool obstacle);
    void unpublish(const void* owner);
    void clearPicture();

    // Keeps the picture and the via sites in step with the book.
    class BookObserver final : public CellBook::Observer {
    public:
        explicit BookObserver(ConnectionRouter& router) : router_(&router) {}
        void cellShown(const RouteCell& cell, bool obstacle) override;
        void cellGone(const RouteCell& cell) override;
        void cellsCleared() override;
        void failed(std::string_view phase, std::string_view what) override { router_->printFailure(phase, what); }

    private:
        ConnectionRouter* router_;
    };

    board::RouterBoard* board_;
    int clearanceClass_;
    const board::StopHandle* stopHandle_ = nullptr;
    CellBook cells_;
    BookObserver bookObserver_{*this};
    ViaSiteTileGrid viaSiteGrid_;
    std::optional<geometry::TimeBudget> timeLimit_;
    bool keepCells_;
    ConnectionCounters counters_;
    board::ItemSet refusedRipups_;
    const geometry::Clock* clock_ = &geometry::Clock::monotonic();

    mutable std::mutex pictureMutex_;
    std::vector<PictureEntry> picture_;
};

} // namespace marrowick::routing
