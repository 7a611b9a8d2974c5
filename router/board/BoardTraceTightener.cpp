/*
 * Reworks traces on the board into tighter paths, either a single trace on request or those that
 * overlap the changed regions of the layers. A subclass chosen by the board's angle rule does the
 * work, and the code here runs the loops around it, swaps each old trace for its successor and
 * watches the limits. Placement tests read the layer, half width, nets and clearance class stored
 * in the object, so loadTrace or tighten must run before them. The step counter is shared by the
 * area run and the placement tests.
 */
#include "router/board/BoardTraceTightener.h"

#include "router/board/DiagonalTightener.h"
#include "router/board/FreeAngleTightener.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/OrthogonalTightener.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/StopHandle.h"
#include "router/board/Via.h"
#include "router/board/ViaOptimizer.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <string>

namespace marrowick::board {

// How often the via optimiser may move one via in the area run.
static constexpr int VIA_ATTEMPTS = 10;

// An angle rule other than 90 or 45 degrees falls through to the free-angle tightener, so a new
// rule needs its own case to behave differently.
std::unique_ptr<BoardTraceTightener> BoardTraceTightener::create(RouterBoard& board, const TightenOptions& options) {
    switch (board.rules().angleRule()) {
    case AngleRule::ORTHOGONAL_90:
        return std::make_unique<OrthogonalTightener>(board, options);
    case AngleRule::DIAGONAL_45:
        return std::make_unique<DiagonalTightener>(board, options);
    default:
        return std::make_unique<FreeAngleTightener>(board, options);
    }
}

// The board is kept by pointer and must outlive the tightener. An accuracy below MIN_ACCURACY is
// raised to it, and a time limit of 0 or less leaves timeBudget_ empty, which means no time limit.
BoardTraceTightener::BoardTraceTightener(RouterBoard& board, const TightenOptions& options)
    : board_(&board), stopSource_(options.stopHandle), netFilter_(options.netFilter), clip_(options.clip),
      accuracy_(std::max(options.accuracy, MIN_ACCURACY)), stepLimit_(options.stepLimit), keep_(options.keep) {
    if (options.timeLimitMs > 0) timeBudget_.emplace(options.timeLimitMs, board.clock());
}

BoardTraceTightener::~BoardTraceTightener() = default;

static bool onBoard(const RouterBoard& board, const PathTrace& trace) {
    return trace.getBoard() == &board && trace.isOnBoard();
}

// Without keepNets the net filter stays empty, and an empty filter lets all nets through. Clip,
// step limit and keep point stay at their defaults.
static TightenOptions singleTraceOptions(const PathTrace& trace, int accuracy, const StopHandle* stopSource,
                                         int timeLimitMs, bool keepNets) {
    TightenOptions options;
    if (keepNets) options.netFilter.assign(trace.nets().begin(), trace.nets().end());
    options.accuracy = accuracy;
    options.stopHandle = stopSource;
    options.timeLimitMs = timeLimitMs;
    return options;
}

// Goes straight to this class's own replacement loop, while tightenPathTraceForNets hands the
// tightener to the trace. False also covers a trace that is off the board or belongs to another
// one.
bool BoardTraceTightener::tightenPathTrace(RouterBoard& board, PathTrace& trace, int accuracy,
                                           const StopHandle* stopSource, int timeLimitMs, bool keepNets) {
    if (!onBoard(board, trace)) return false;
    return create(board, singleTraceOptions(trace, accuracy, stopSource, timeLimitMs, keepNets))->tightenTrace(trace);
}

bool BoardTraceTightener::tightenPathTraceForNets(RouterBoard& board, PathTrace& trace, int accuracy,
                                                  const StopHandle* stopSource, int timeLimitMs, bool keepNets) {
    if (!onBoard(board, trace)) return false;
    // The tightener is a temporary that is destroyed at the end of this statement, so nothing may
    // hold on to it after tightenWith returns.
    return trace.tightenWith(*create(board, singleTraceOptions(trace, accuracy, stopSource, timeLimitMs, keepNets)));
}

// The stop handle is asked first and ends the run without a message. A step limit of 0 or less
// means none; with a limit of 500 the run stops once steps_ reaches 500. If steps and time are
// both used up, the message names the steps.
bool BoardTraceTightener::isStopRequested() {
    if (stopSource_ && stopSource_->isStopRequested()) return true;
    const bool stepsUsedUp = stepLimit_ > 0 && steps_ >= stepLimit_;
    if (!stepsUsedUp && (!timeBudget_ || !timeBudget_->isExceeded())) return false;
    if (!timeOutReported_ && atLeast(board_->getTestLevel(), DiagnosticsLevel::WARNINGS))
        geometry::Diagnostics::line(stepsUsedUp ? "tightening: the limit of " + std::to_string(stepLimit_) +
                                                      " steps is used up; the rest stays as it is"
                                                : "tightening: the time limit of " +
                                                      std::to_string(timeBudget_->limit()) +
                                                      " ms is used up; the rest stays as it is");
    // Later calls still return true, but the message is not repeated.
    timeOutReported_ = true;
    return true;
}

// ---- the area run

void BoardTraceTightener::tightenRegion(LayerTraceCostList layerTraceCosts) {
    if (!board_->changedArea()) return;
    const RuleBook& rules = board_->rules();
    // Bounded like the pass loops: a trace that the board's normalisation
    // changes back after each tightening would otherwise keep the sweeps
    // going when no time limit or stop handle ends them.
    bool changed = true;
    for (int sweep = 0; changed && sweep < MAX_PASSES; ++sweep) {
        changed = false;
        for (int layer = 0; layer < board_->layerCount(); ++layer) {
            // Fetched anew for each layer, because work on the items in between may leave the
            // board without a changed area.
            DirtyRegion* area = board_->changedArea();
            if (!area) return;
            // Copied before the layer is reset. Changes made while this layer is worked on are
            // then collected afresh and wait for the next sweep.
            const geometry::OctagonBox octagon = area->octagonOf(layer);
            if (octagon.isEmpty()) continue;
            area->resetLayer(layer);
            board_->extendBoundingBox(octagon.boundingBox());
            // One and a half times the largest clearance plus the widest trace's full width. With
            // a clearance of 200 and a half width of 125 that is (200 + 250) * 1.5 = 675.
            const double margin = (rules.clearanceTable().maxOnLayer(layer) + 2.0 * rules.maxHalfWidth()) * 1.5;
            const geometry::OctagonBox region = octagon.enlarged(margin);
            if (region.isEmpty()) continue;
            for (const BoardItemPtr& item : board_->overlappingItems(region, layer)) {
                // The list was made before the loop, and tightening an earlier item may have taken
                // this one off the board.
                if (!item->isOnBoard()) continue;
                bool skipLayer = false;
                ++steps_;
                if (tightenItem(item, layerTraceCosts, skipLayer)) changed = true;
                // Asked after the item, so one item is handled even if the limits were used up
                // before.
                if (isStopRequested()) return;
                // Leaves only this layer. tightenItem returns true whenever it sets skipLayer, so
                // `changed` is set and another sweep follows while passes remain.
                if (skipLayer) break;
            }
        }
    }
}

// Returns whether something changed. skipLayer tells the caller to drop the rest of its item list
// for this layer, as the list dates from before the change.
bool BoardTraceTightener::tightenItem(const BoardItemPtr& item, LayerTraceCostList layerTraceCosts,
                                      bool& skipLayer) {
    if (item->isTrace()) {
        const auto trace = std::static_pointer_cast<PathTrace>(item);
        // The filter holds for the whole run, not only for the trace's own
        // tightening rules.
        if (!netFilter_.empty() && !trace->hasSameNets(netFilter_)) return false;
        if (trace->tightenWith(*this)) {
            skipLayer = keepPointOnTrace();
            return true;
        }
        // The trace may have left the board in tightenWith even though that returned false.
        if (!trace->isOnBoard() || !tightenTrace(*trace)) return false;
        skipLayer = true;
        return true;
    }
    // Vias are moved only when the caller passes trace costs; an empty list limits the run to
    // traces.
    if (item->isVia() && !layerTraceCosts.empty())
        return ViaOptimizer::optimizeVia(*board_, static_cast<Via&>(*item), layerTraceCosts, accuracy_, VIA_ATTEMPTS);
    return false;
}

// ---- one trace

void BoardTraceTightener::setTraceData(int layer, int halfWidth, std::span<const int> nets, int clearanceClass) {
    layer_ = layer;
    halfWidth_ = halfWidth;
    // Copied, because the span may belong to a trace that is removed from the board while the
    // tightener goes on.
    nets_.assign(nets.begin(), nets.end());
    clearanceClass_ = clearanceClass;
}

void BoardTraceTightener::loadTrace(const PathTrace& trace) {
    // The placement tests use the trace's shapes as the default tree holds
    // them.
    const int compensation =
        board_->searchTrees().defaultTree().clearanceCompensation(trace.getClearanceClass(), trace.getLayer());
    // The stored half width includes the clearance compensation: 100 with a compensation of 20 is
    // tested as 120. Replacement traces are created with the plain 100.
    setTraceData(trace.getLayer(), trace.getHalfWidth() + compensation, trace.nets(), trace.getClearanceClass());
}

// Works on a bare polyline and replaces no trace on the board. A null or empty polyline comes back
// as it is. The ignored items stay set after the call, until another call changes them.
geometry::LineChainPtr BoardTraceTightener::tighten(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                                    std::span<const int> nets, int clearanceClass,
                                                    const ItemSet& ignoreItems) {
    const int compensation = board_->searchTrees().defaultTree().clearanceCompensation(clearanceClass, layer);
    setTraceData(layer, halfWidth + compensation, nets, clearanceClass);
    ignoreItems_ = ignoreItems;
    if (!polyline || polyline->isEmpty()) return polyline;
    return tightenPolyline(polyline);
}

bool BoardTraceTightener::tightenTrace(PathTrace& trace) {
    loadTrace(trace);
    return tightenAndReplace(*this, trace);
}

// Runs single passes until one finds nothing more to do. True means the given trace was taken off
// the board, even if no successor could be created, so callers must not go on using it as a board
// item.
bool BoardTraceTightener::tightenAndReplace(BoardTraceTightener& tightener, PathTrace& trace) {
    if (trace.isPushLocked() || !trace.isOnBoard()) return false;
    RouterBoard& board = *tightener.board_;
    std::optional<ItemSet> savedIgnore = std::move(tightener.ignoreItems_);
    // Moving from an optional leaves it engaged with a moved-from value, so it has to be emptied
    // explicitly. The caller's set goes back after the loop.
    tightener.ignoreItems_.reset();
    // Shared ownership keeps the trace alive after removeItem.
    auto current = std::static_pointer_cast<PathTrace>(trace.sharedItem());
    bool replaced = false;
    // Each replacement shortens the trace's end; the bound only guards
    // against an end that keeps changing without getting shorter.
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        tightener.loadTrace(*current);
        const geometry::LineChainPtr polyline = tightenOnce(tightener, *current);
        if (!polyline || polyline->isEmpty()) break;
        const int layer = current->getLayer();
        const int halfWidth = current->getHalfWidth();
        const int clearanceClass = current->getClearanceClass();
        const LockLevel lockLevel = current->getLockLevel();
        // Copied before the removal, since the successor and the splits below still need the nets.
        const std::vector<int> nets(current->nets().begin(), current->nets().end());
        board.removeItem(current);
        const PathTracePtr next = board.createPathTrace(polyline, layer, halfWidth, nets, clearanceClass, lockLevel);
        replaced = true;
        // The old trace is already gone at this point, so the result stays true.
        if (!next) break;
        // The new ends may lie inside segments of the traces they continue.
        for (const geometry::Point& end : {next->firstCorner(), next->lastCorner()}) {
            const geometry::IntegerPoint* point = end.asInteger();
            // Traces are split at integer points only; an end without integer coordinates is
            // passed over.
            if (!point) continue;
            for (int net : nets) board.splitTracesAt(*point, layer, net);
        }
        if (next->isOnBoard()) next->combine();
        // Splitting or combining may have taken the new trace off the board, and then there is
        // nothing left for the next pass to work on.
        if (tightener.isStopRequested() || !next->isOnBoard()) break;
        current = next;
    }
    tightener.ignoreItems_ = std::move(savedIgnore);
    return replaced;
}

// Changes at most one end in a call: the end corner gets its turn only if the start could not be
// improved. The caller's loop brings the other end in on a later pass. Null means the trace stays
// as it is.
geometry::LineChainPtr BoardTraceTightener::tightenOnce(BoardTraceTightener& tightener, PathTrace& trace) {
    if (!trace.isOnBoard() || trace.getBoard() != tightener.board_) return nullptr;
    const geometry::LineChainPtr before = trace.getPolyline();
    geometry::LineChainPtr polyline = tightener.improveStart(trace);
    if (polyline) {
        tightener.board_->markChanged(trace.getLayer(), trace.firstCorner().toFloat());
    } else {
        polyline = tightener.improveEnd(trace);
        if (!polyline) return nullptr;
        tightener.board_->markChanged(trace.getLayer(), trace.lastCorner().toFloat());
    }
    // The trace's contacts touch it by design, so the placement tests must not count them as
    // obstacles.
    tightener.ignoreItems_ = trace.normalContacts();
    polyline = tightener.removeTinyLines(polyline);
    // A single lost corner outside the clip discards the whole result, not only the part beyond
    // the clip.
    if (!tightener.keepsCornersOutsideClip(*before, *polyline)) return nullptr;
    return polyline;
}

bool BoardTraceTightener::keepPointOnTrace() const {
    if (!keep_) return false;
    const ItemKindFilter traces(ItemKind::TRACES);
    const geometry::Point point(keep_->point);
    // Picking an item is not enough: the point has to lie on the trace's polyline itself.
    for (const BoardItemPtr& item : board_->pickItems(keep_->point, keep_->layer, &traces))
        if (item->isTrace() && static_cast<const PathTrace&>(*item).getPolyline()->contains(point)) return true;
    return false;
}

// ---- helpers of the steps

bool BoardTraceTightener::canPlaceSegment(const geometry::LineChain& chain, int segment) const {
    // Each placement test counts as a step, so a single difficult trace can use up the step limit
    // too.
    ++steps_;
    const geometry::ConvexPolygonShapePtr shape = chain.offsetShape(halfWidth_, segment);
    if (!shape) return false;
    return board_->canPlaceShape(*shape, layer_, nets_, clearanceClass_, ignoreItems_ ? &*ignoreItems_ : nullptr);
}

// The comparisons are strict, so a point on the border counts as outside. The diagonal sides are
// tested through x - y and x + y: the point (8, 3) is checked with 5 and 11. Without a clip all
// points are inside.
bool BoardTraceTightener::insideClip(const geometry::RealPoint& point) const {
    if (!clip_) return true;
    const geometry::OctagonBox& c = *clip_;
    const double diff = point.x - point.y;
    const double sum = point.x + point.y;
    return point.x > c.minX() && point.x < c.maxX() && point.y > c.minY() && point.y < c.maxY() &&
           diff > c.minDiff() && diff < c.maxDiff() && sum > c.minSum() && sum < c.maxSum();
}

// Corners outside the clip must reappear exactly. If B of A, B, C lies outside, a result A, C is
// refused even when it runs straight through B. Corners inside may vanish, and new ones are not
// checked.
bool BoardTraceTightener::keepsCornersOutsideClip(const geometry::LineChain& before,
                                                  const geometry::LineChain& after) const {
    if (!clip_ || &before == &after) return true;
    const std::vector<geometry::Point>& kept = after.corners();
    for (int i = 0; i < before.cornerCount(); ++i) {
        if (insideClip(before.floatCorner(i))) continue;
        const geometry::Point corner = before.corner(i);
        if (std::find(kept.begin(), kept.end(), corner) == kept.end()) return false;
    }
    return true;
}

// Uses the layer stored by setTraceData, so trace data must be loaded first.
void BoardTraceTightener::markChanged(const geometry::RealPoint& point) const { board_->markChanged(layer_, point); }

} // namespace marrowick::board
