#include "router/routing/ConnectionRouter.h"

#include "router/routing/CellPathSearch.h"
#include "router/routing/PathInserter.h"
#include "router/routing/PathTracer.h"
#include "router/routing/PushQueries.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/TraceShoveCheck.h"
#include "router/board/BoardItem.h"
#include "router/board/ConnectionScope.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>

namespace marrowick::routing {

namespace {

// How much longer than the free-angle path its 45-degree tracing may be to
// be tried when the board refuses the first.
constexpr double MAX_DIAGONAL_LENGTH_RATIO = 1.2;

// The board's undo level of one connection: merged into the caller's level
// when the connection is done, undone when it went wrong, so that a failed
// insertion never leaves half a push or a ripped-up connection without its
// replacement behind.
class ConnectionSnapshot {
public:
    explicit ConnectionSnapshot(board::RouterBoard& board) : board_(board) { board_.newSnapshot(); }
    ConnectionSnapshot(const ConnectionSnapshot&) = delete;
    ConnectionSnapshot& operator=(const ConnectionSnapshot&) = delete;
    ~ConnectionSnapshot() {
        if (open_) keep();
    }

    void keep() {
        open_ = false;
        board_.popSnapshot();
    }
    void restore() {
        open_ = false;
        board_.undo(nullptr);
        // Nobody may redo the failed connection: an empty level pushed and
        // merged drops the redo step.
        board_.newSnapshot();
        board_.popSnapshot();
    }

private:
    board::RouterBoard& board_;
    bool open_ = true;
};

} // namespace

ConnectionOutcome ConnectionRouter::routeConnection(const board::ItemSet& startItems,
                                                    const board::ItemSet& destinationItems,
                                                    const RouteParameters& parameters, board::ItemSet& rippedItems) {
    counters_.clear();
    cells_.arena().counters().clear();
    const std::int64_t started = clock_->nowMilliseconds();
    const board::ItemSet rippedBefore = rippedItems;
    // Every search that ends in a refused path counts, the first as the
    // second.
    const auto searchWithCells = [&] {
        const std::int64_t searchStarted = clock_->nowMilliseconds();
        const ConnectionOutcome result = routeWithCells(startItems, destinationItems, parameters, rippedItems);
        if (result == ConnectionOutcome::INSERT_FAILED) {
            const std::int64_t spent = clock_->nowMilliseconds() - searchStarted;
            ++counters_.refusedPaths;
            RefusedPathTally& tally = refusedPathTally();
            tally.paths.fetch_add(1, std::memory_order_relaxed);
            tally.milliseconds.fetch_add(spent, std::memory_order_relaxed);
        }
        return result;
    };
    ConnectionOutcome outcome = searchWithCells();
    // The board refused the path: mostly a trace the search meant to push
    // aside that the push could not move (a pin beside it, where the traced
    // piece differs from the one the search asked about). Searched once more
    // without pushing what that path pushed, so that it rips those up or goes
    // round. Not after a stop: a push cut short by it fails the insertion too.
    if (outcome == ConnectionOutcome::INSERT_FAILED && !isStopped() && pushQueries().closePathShoves()) {
        rippedItems = rippedBefore;
        outcome = searchWithCells();
    }
    pushQueries().reopenShoves();
    // Only a path that went in ripped anything up: the board took back what
    // a refused or failed insertion removed. Reported as ripped, such items
    // made a pass that routed nothing look busy, so it never stalled; they
    // are kept apart instead, for the rip history.
    refusedRipups_.clear();
    if (outcome != ConnectionOutcome::PATH_INSERTED) {
        for (const board::BoardItemPtr& item : rippedItems)
            if (!rippedBefore.contains(item)) refusedRipups_.insert(item);
        rippedItems = rippedBefore;
    }
    counters_.milliseconds = clock_->nowMilliseconds() - started;
    return outcome;
}

RefusedPathTally& ConnectionRouter::refusedPathTally() {
    static RefusedPathTally tally;
    return tally;
}

ConnectionOutcome ConnectionRouter::routeWithCells(const board::ItemSet& startItems,
                                                   const board::ItemSet& destinationItems,
                                                   const RouteParameters& parameters, board::ItemSet& rippedItems) {
    std::unique_ptr<CellPathSearch> search;
    std::optional<SearchHit> hit;
    std::unique_ptr<PathTracer> path;
    const auto searchFrom = [&](const board::ItemSet& from, const board::ItemSet& to) {
        search.reset();
        hit.reset();
        try {
            search = CellPathSearch::create(from, to, *this, parameters);
        } catch (const std::exception& e) {
            printFailure("creating the search", e.what());
            search.reset();
        }
        if (!search) return;
        try {
            hit = search->run();
        } catch (const std::exception& e) {
            printFailure("searching", e.what());
            hit.reset();
        }
    };
    searchFrom(startItems, destinationItems);
    // A search that could not leave its start (no door of the start items
    // in the cells grown round them, or nothing beyond them) says nothing
    // about the board: the search from the other end may find the way.
    const bool stuckAtStart = !hit && (!search || search->counters().searchSteps <= STUCK_SEARCH_STEPS);
    if (stuckAtStart && !destinationItems.empty() && !parameters.fanoutMode()) {
        search.reset();
        if (keepCells_)
            resetCellsKeepingTree();
        else
            resetCells();
        searchFrom(destinationItems, startItems);
    }
    // A free-angle path runs its legs along the clearance of the corners it
    // passes and may meet copper the cells do not show (a pin beside a trace
    // to push aside); the board then refuses it. The same way traced at 45
    // degrees keeps more room there and is tried next.
    std::unique_ptr<PathTracer> diagonalPath;
    board::ItemSet diagonalRipped;
    if (hit) {
        // A tracer that throws half-way has ripped up nothing.
        const board::ItemSet rippedBefore = rippedItems;
        try {
            path = PathTracer::trace(&*hit, parameters, cells_.tree(), board_->rules().angleRule(), rippedItems,
                                     board_->getTestLevel());
        } catch (const std::exception& e) {
            printFailure("tracing the path", e.what());
            path.reset();
            rippedItems = rippedBefore;
        }
        if (path && board_->rules().angleRule() == board::AngleRule::ANY_ANGLE) {
            diagonalRipped = rippedBefore;
            try {
                diagonalPath = PathTracer::trace(&*hit, parameters, cells_.tree(), board::AngleRule::DIAGONAL_45,
                                                 diagonalRipped, board_->getTestLevel());
            } catch (const std::exception& e) {
                printFailure("tracing the path at 45 degrees", e.what());
                diagonalPath.reset();
            }
        }
    }
    if (hit) pushQueries().notePathShoves(TraceShoveCheck::shovesOnPath(*hit));
    collectCounters(search ? &search->counters() : nullptr);
    search.reset();
    if (keepCells_)
        resetCellsKeepingTree();
    else
        resetCells();

    if (!path) return ConnectionOutcome::NO_PATH_FOUND;
    if (path->segments().empty()) {
        if (board::atLeast(board_->getTestLevel(), board::DiagnosticsLevel::WARNINGS))
            geometry::Diagnostics::line("ConnectionRouter: the traced path of net " + std::to_string(cells_.currentNet()) +
                                        " has no segments");
        return ConnectionOutcome::NOTHING_TO_DO;
    }
    ConnectionOutcome outcome = insertPath(*path, parameters, rippedItems);
    // Two vias of the path that close clash with each other however the rest
    // is pushed: the path without the hop between them has the only chance.
    if (outcome == ConnectionOutcome::INSERT_FAILED && path->dropCloseHops(closeViaReach(parameters)))
        outcome = insertPath(*path, parameters, rippedItems);
    if (outcome != ConnectionOutcome::INSERT_FAILED || !diagonalPath || diagonalPath->segments().empty())
        return outcome;
    const auto length = [](const PathTracer& p) {
        double sum = 0.0;
        for (const PathSegment& segment : p.segments())
            for (std::size_t k = 1; k < segment.corners.size(); ++k)
                sum += geometry::RealPoint(segment.corners[k - 1]).distance(geometry::RealPoint(segment.corners[k]));
        return sum;
    };
    // At 45 degrees a way is at most some 8% longer; a diagonal tracing
    // much longer than that zigzags through cells grown for free angles and
    // takes room the next connections need.
    if (length(*diagonalPath) > MAX_DIAGONAL_LENGTH_RATIO * length(*path)) return outcome;
    if (insertPath(*diagonalPath, parameters, diagonalRipped) != ConnectionOutcome::PATH_INSERTED) return outcome;
    rippedItems = std::move(diagonalRipped);
    return ConnectionOutcome::PATH_INSERTED;
}

double ConnectionRouter::closeViaReach(const RouteParameters& parameters) const {
    double reach = 0.0;
    const int cls = parameters.viaClearanceClass();
    for (int layer = 0; layer < parameters.layerCount(); ++layer)
        reach = std::max(reach, 2.0 * parameters.viaRadius(layer) + board_->clearanceValue(cls, cls, layer));
    return reach;
}

ConnectionOutcome ConnectionRouter::insertPath(const PathTracer& path, const RouteParameters& parameters,
                                               board::ItemSet& rippedItems) {
    const board::ConnectionScope scope =
        parameters.noFanout() ? board::ConnectionScope::THROUGH_VIAS : board::ConnectionScope::STOP_AT_FANOUT_VIAS;
    ConnectionSnapshot snapshot(*board_);
    const bool observerWasActive = board_->observerActive();
    try {
        board::ItemSet removed;
        std::set<int> nets;
        for (const board::BoardItemPtr& item : rippedItems) {
            removed.merge(item->connectedSet(scope));
            nets.insert(item->nets().begin(), item->nets().end());
        }
        if (!observerWasActive) board_->activateObserver();
        board_->removeItems(removed, false);
        for (int net : nets) board_->removeDanglingItems(net, scope);
        const std::unique_ptr<PathInserter> inserter = PathInserter::insert(&path, *board_, parameters);
        if (!observerWasActive) board_->deactivateObserver();
        if (inserter) return ConnectionOutcome::PATH_INSERTED;
        // A push that failed half-way is undone with the rest.
        snapshot.restore();
        return ConnectionOutcome::INSERT_FAILED;
    } catch (const std::exception& e) {
        printFailure("inserting the path", e.what());
        if (!observerWasActive && board_->observerActive()) board_->deactivateObserver();
        snapshot.restore();
        return ConnectionOutcome::NO_PATH_FOUND;
    }
}

void ConnectionRouter::collectCounters(const SearchCounters* search) {
    const CellCounters& cells = cells_.arena().counters();
    counters_.cellsGrown = cells.cellsGrown;
    counters_.treeQueries = cells.treeQueries;
    if (!search) return;
    counters_.searchSteps = search->searchSteps;
    counters_.frontierPushes = search->frontierPushes;
    counters_.treeQueries += search->treeQueries;
    counters_.shoveChecks = search->shoveChecks;
}

} // namespace marrowick::routing
