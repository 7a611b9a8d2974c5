/*
 * Lays new traces, vias and moved drilled items into the board by pushing away what is in their
 * way, then tidies the area that changed. The working methods reset the push record and open the
 * changed area before the push helpers touch anything, because tidying does nothing without an
 * open area. A trace goes in segment by segment: its polyline becomes a detour, each segment's
 * claimed shape is checked and then pushed, and the part that got through is inserted as one
 * trace. Vias and moved items leave the pushing to their helpers. TidyOptions finally becomes a
 * clip for tightenChangedArea.
 */
#include "router/board/RouterBoard.h"

#include "router/board/BoardTraceTightener.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/TracePushHelper.h"
#include "router/board/ViaInsertHelper.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>

namespace marrowick::board {

namespace {

// The segment shapes a new trace claims: its tree shapes, boxes under the
// 90-degree rule.
geometry::ConvexPolygonShapePtr claimedShape(const geometry::LineChain& polyline, int halfWidth, int segment,
                                             AngleRule rule) {
    geometry::ConvexPolygonShapePtr shape = polyline.offsetShape(halfWidth, segment);
    // A null or empty shape passes through unchanged, so callers test for null before using the
    // result.
    if (shape && rule == AngleRule::ORTHOGONAL_90 && !shape->isEmpty())
        shape = std::make_shared<const geometry::AxisBox>(shape->boundingBox());
    return shape;
}

} // namespace

// The path trace that a new trace starting at the point continues: the only
// trace there, of the same nets, width and class, ending at the point; its
// polyline is turned to end there.
static geometry::LineChainPtr continuedPolyline(const RouterBoard& board, const geometry::IntegerPoint& start,
                                                int halfWidth, int layer, std::span<const int> nets,
                                                int clearanceClass) {
    // Every trace at the point counts, whatever its net, so a second one makes the continuation
    // ambiguous and the result null.
    const ItemSet traces = board.pickItems(start, layer, nullptr);
    const PathTrace* found = nullptr;
    int count = 0;
    for (const BoardItemPtr& item : traces) {
        if (!item->isTrace()) continue;
        ++count;
        found = static_cast<const PathTrace*>(item.get());
    }
    // The count is tested first because found is still null when no trace was picked.
    if (count != 1 || !found->hasSameNets(nets) || found->getHalfWidth() != halfWidth ||
        found->getClearanceClass() != clearanceClass)
        return nullptr;
    const geometry::Point point(start);
    // The chain must end at the point because the caller takes its second-last line as the segment
    // leading into the new trace. A trace that only passes through the point gives null.
    if (found->lastCorner() == point) return found->getPolyline();
    if (found->firstCorner() == point) return found->getPolyline()->reverse();
    return nullptr;
}

// Dry run of insertTraceWithPush. Nothing is pushed here, so each segment is checked against the
// board as it stands, whereas the real insertion checks a segment after the earlier ones have been
// pushed. Any failed segment fails the whole polyline; there is no shortening.
bool RouterBoard::canInsertTrace(const geometry::LineChainPtr& polyline, int halfWidth, int layer,
                                 std::span<const int> nets, int clearanceClass, const PushLimits& limits,
                                 const geometry::TimeBudget* timeBudget) {
    if (!polyline || polyline->isEmpty()) return false;
    // Shapes are claimed with the half width plus the tree's compensation for the clearance class:
    // 1000 with a compensation of 150 claims 1150 to each side of the line.
    const int compensatedHalfWidth = halfWidth + searchTrees().defaultTree().clearanceCompensation(clearanceClass, layer);
    TracePushHelper pusher(*this);
    const geometry::LineChainPtr detour =
        pusher.detourPolyline(polyline, compensatedHalfWidth, layer, nets, clearanceClass, nullptr);
    if (!detour) return false;
    for (int segment = 0; segment < detour->segmentCount(); ++segment) {
        const geometry::ConvexPolygonShapePtr shape =
            claimedShape(*detour, compensatedHalfWidth, segment, rules().angleRule());
        if (!shape) return false;
        if (!pusher.canPushSegment(shape, BorderPosition::nearestToPolyline(*detour, segment + 1, *shape),
                                   std::nullopt, layer, nets, clearanceClass, limits.traceDepth, limits.viaDepth,
                                   limits.bendBudget, timeBudget, PushedLine{detour.get(), segment}))
            return false;
    }
    return true;
}

// Returns the corner the trace was laid to. The polyline's last corner means all of it went in,
// another corner a partial trace, and the first corner that no trace was inserted, even though
// obstacles may already have been pushed. No value means unusable input or a push that failed
// after its check; earlier pushes are not taken back here.
std::optional<geometry::Point> RouterBoard::insertTraceWithPush(const geometry::LineChainPtr& polyline, int halfWidth,
                                                                int layer, std::span<const int> nets,
                                                                int clearanceClass, const PushLimits& limits,
                                                                const TidyOptions& tidy,
                                                                const geometry::TimeBudget* timeBudget) {
    resetPushRecord(*this);
    if (!polyline || polyline->isEmpty()) {
        geometry::Diagnostics::line("insert trace: empty polyline on layer " + std::to_string(layer));
        return std::nullopt;
    }
    const geometry::Point first = polyline->firstCorner();
    // A polyline that ends where it starts has nothing to connect, so it returns before the
    // changed area is opened.
    if (first == polyline->lastCorner()) return first;
    // The start must be an integer point because the board is searched there for a trace to
    // continue.
    if (!first.isInteger() || !polyline->lastCorner().isInteger()) {
        geometry::Diagnostics::line("insert trace: the ends " + first.toFloat().toString() + " and " +
                                    polyline->lastCorner().toFloat().toString() + " are not on the grid");
        return std::nullopt;
    }
    openChangedArea();
    // Looked up before the first push, while the board around the start point is still unchanged.
    // It affects only the border position of segment 0.
    const geometry::LineChainPtr continued =
        continuedPolyline(*this, *first.asInteger(), halfWidth, layer, nets, clearanceClass);

    const int compensatedHalfWidth = halfWidth + searchTrees().defaultTree().clearanceCompensation(clearanceClass, layer);
    TracePushHelper pusher(*this);
    const geometry::LineChainPtr detour =
        pusher.detourPolyline(polyline, compensatedHalfWidth, layer, nets, clearanceClass, nullptr);
    if (!detour || detour->isEmpty()) return first;

    // Push segment by segment; a failed check ends the trace before it.
    int done = 0;
    for (; done < detour->segmentCount(); ++done) {
        const geometry::ConvexPolygonShapePtr shape =
            claimedShape(*detour, compensatedHalfWidth, done, rules().angleRule());
        if (!shape) break;
        const BorderPosition from = done == 0 && continued
                                        ? BorderPosition::nearestToPolyline(*continued, continued->lineCount() - 2, *shape)
                                        : BorderPosition::nearestToPolyline(*detour, done + 1, *shape);
        const PushedLine line{detour.get(), done};
        // Checking and pushing alternate, so the check of segment 2 already sees the board as the
        // pushes of segments 0 and 1 left it. The time budget goes to the check only; a push that
        // has started is not given one.
        if (!pusher.canPushSegment(shape, from, std::nullopt, layer, nets, clearanceClass, limits.traceDepth,
                                   limits.viaDepth, limits.bendBudget, timeBudget, line))
            break;
        if (!pusher.pushSegment(shape, from, layer, nets, clearanceClass, nullptr, limits.traceDepth, limits.viaDepth,
                                limits.bendBudget, line))
            return std::nullopt;
    }

    geometry::LineChainPtr inserted = detour;
    // With v for getValue10000(), the length of the failed segment decides: above 200 v nothing is
    // inserted, above 2 v a shortened segment is tried, and at 2 v or less the trace simply stops
    // before it.
    if (done < detour->segmentCount()) {
        const double length = detour->lengthApprox(done, done + 1);
        if (length > 200.0 * getValue10000()) return first;
        // The trace so far ends on the failed segment's line.
        std::vector<geometry::Line> lines(detour->lines().begin(), detour->lines().begin() + done + 2);
        inserted = geometry::LineChain::create(std::move(lines));
        if (length > 2.0 * getValue10000()) {
            // Try once more with the failed segment cut back before what stopped it.
            const geometry::LinePiece piece = *geometry::LinePiece::fromPolyline(*detour, done + 1);
            double free = shoveTraceLine(piece, layer, nets, halfWidth, clearanceClass, true);
            // The push check has already refused the full segment, so a free length that covers
            // all of it is halved: a length of 30000 reported as fully free is tried at 15000,
            // less the one unit taken off below.
            if (free >= length) free = 0.5 * length;
            // Since n segments need n + 2 lines, done + 3 lines keep the finished segments plus
            // the shortened one. If the cut leaves no segment at index done, there is no shape to
            // check and the trace stops before the failed segment.
            const geometry::LineChainPtr shortened = detour->truncate(done + 3, free - 1.0);
            const geometry::ConvexPolygonShapePtr shape =
                shortened->isEmpty() || shortened->segmentCount() <= done
                    ? nullptr
                    : claimedShape(*shortened, compensatedHalfWidth, done, rules().angleRule());
            if (shape) {
                const BorderPosition from =
                    done == 0 && continued
                        ? BorderPosition::nearestToPolyline(*continued, continued->lineCount() - 2, *shape)
                        : BorderPosition::nearestToPolyline(*shortened, done + 1, *shape);
                const PushedLine line{shortened.get(), done};
                // The shortened segment needs its own check, because shoveTraceLine was asked with
                // the plain half width while the claimed shape uses the compensated one.
                if (pusher.canPushSegment(shape, from, std::nullopt, layer, nets, clearanceClass, limits.traceDepth,
                                          limits.viaDepth, limits.bendBudget, timeBudget, line)) {
                    if (!pusher.pushSegment(shape, from, layer, nets, clearanceClass, nullptr, limits.traceDepth,
                                            limits.viaDepth, limits.bendBudget, line)) {
                        geometry::Diagnostics::line("insert trace: the push of a shortened segment on layer " +
                                                    std::to_string(layer) + " failed after its check");
                        return std::nullopt;
                    }
                    // Replaced only after the push succeeded; until then inserted holds the
                    // finished segments alone.
                    inserted = shortened;
                }
            }
        }
        if (inserted->isEmpty()) return first;
    }

    // Marking the corners makes the changed area cover the new trace as well as what was pushed,
    // so tidying reaches it.
    for (const geometry::RealPoint& corner : inserted->floatCorners()) markChanged(layer, corner);
    // The item gets the plain half width; the compensated one served only for the shapes during
    // pushing.
    insertTrace(inserted, layer, halfWidth, nets, clearanceClass, LockLevel::NOT_LOCKED);
    // Read before tidying, so the caller learns where the trace was laid to, whatever the
    // tightening does to it afterwards.
    const geometry::Point last = inserted->lastCorner();
    // A partial trace can end off the grid, and tidyTraceEnd needs an integer point. In that case,
    // or with tidying off, neither call runs and the changed area is not closed here.
    if (tidy.isWholeArea()) tidyChangedArea(std::nullopt, tidy);
    else if (!tidy.isNone() && last.isInteger()) tidyTraceEnd(*last.asInteger(), layer, nets, tidy);
    return last;
}

// Equal points return at once, without resetting the push record or opening the changed area.
std::optional<geometry::Point> RouterBoard::insertTraceFromTo(geometry::IntegerPoint from, geometry::IntegerPoint to,
                                                              int halfWidth, int layer, std::span<const int> nets,
                                                              int clearanceClass, const PushLimits& limits,
                                                              const TidyOptions& tidy,
                                                              const geometry::TimeBudget* timeBudget) {
    // Built in place: moving a Point temporary into the optional trips
    // the compiler's uninitialised-use check.
    if (from == to) return std::optional<geometry::Point>(std::in_place, to);
    const auto polyline = geometry::LineChain::create(from, to);
    std::optional<geometry::Point> reached =
        insertTraceWithPush(polyline, halfWidth, layer, nets, clearanceClass, limits, tidy, timeBudget);
    // An end of the chain is handed back as the caller's own integer point, so the result can be
    // compared with from and to. A stop in between is returned as it is.
    if (reached && *reached == polyline->firstCorner()) return std::optional<geometry::Point>(std::in_place, from);
    if (reached && *reached == polyline->lastCorner()) return std::optional<geometry::Point>(std::in_place, to);
    return reached;
}

// On false the changed area stays open, because only tidyChangedArea closes it.
bool RouterBoard::insertViaWithPush(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                                    int traceClearanceClass, std::span<const int> traceHalfWidths,
                                    const PushLimits& limits, const TidyOptions& tidy) {
    resetPushRecord(*this);
    openChangedArea();
    if (!ViaInsertHelper::placeVia(viaType, centre, nets, traceClearanceClass, traceHalfWidths, limits.traceDepth,
                                   limits.viaDepth, *this))
        return false;
    std::optional<geometry::OctagonBox> clip;
    // An empty clip skips the tightening but still closes the changed area, while no clip at all
    // tightens without a limit. In between, a width of 500 around (1000, 2000) reaches from 500 to
    // 1500 in x and from 1500 to 2500 in y.
    if (tidy.isNone()) clip = geometry::OctagonBox::EMPTY;
    else if (!tidy.isWholeArea()) clip = geometry::AxisBox(centre, centre).toOctagon().enlarged(tidy.width);
    tidyChangedArea(clip, tidy);
    return true;
}

bool RouterBoard::moveDrilledItemWithPush(DrilledItem& item, geometry::IntegerVector vector,
                                          const PushLimits& limits, const TidyOptions& tidy) {
    resetPushRecord(*this);
    // The traces at the item must follow it.
    for (const BoardItemPtr& contact : item.normalContacts()) {
        if (contact->getLockLevel() != LockLevel::PUSH_LOCKED) continue;
        // Saved before the level changes, so that the stored state still has the old lock level.
        // Contacts with another lock level than PUSH_LOCKED are left alone.
        itemStore().saveForChange(*contact);
        contact->setLockLevel(LockLevel::NOT_LOCKED);
    }
    openChangedArea();
    // The clip grows by every shifted pad while the item moves.
    std::optional<geometry::OctagonBox> clip;
    if (!tidy.isWholeArea()) clip = geometry::OctagonBox::EMPTY;
    // A null clip tells the helper that there is nothing to collect, as the whole area will be
    // tidied.
    if (!ViaPushHelper::moveDrilledItem(item, vector, limits.traceDepth, limits.viaDepth, clip ? &*clip : nullptr,
                                        *this))
        return false;
    // Whatever the helper collected is dropped when tidying is off, which leaves only the closing
    // of the changed area.
    if (tidy.isNone()) clip = geometry::OctagonBox::EMPTY;
    else if (clip && tidy.width > 0) clip = clip->normalize().enlarged(tidy.width);
    tidyChangedArea(clip, tidy);
    return true;
}

} // namespace marrowick::board

namespace marrowick::board {

void RouterBoard::tidyChangedArea(const std::optional<geometry::OctagonBox>& clip, const TidyOptions& tidy) {
    TightenOptions options;
    options.clip = clip;
    options.accuracy = tidy.accuracy;
    options.timeLimitMs = tidy.timeLimitMs;
    tightenChangedArea(options);
}

// Tidies in two steps: first the surroundings with the end corner pinned, then, if exactly two
// traces meet there, those two without the pin so that their joint may move as well.
void RouterBoard::tidyTraceEnd(const geometry::IntegerPoint& end, int layer, std::span<const int> nets,
                               const TidyOptions& tidy) {
    TightenOptions options;
    options.clip = geometry::AxisBox(end, end).toOctagon().enlarged(tidy.width);
    options.accuracy = tidy.accuracy;
    options.timeLimitMs = tidy.timeLimitMs;
    // The end corner stays where the trace was laid to.
    options.keep = TightenOptions::KeptPoint{end, layer};
    tightenChangedArea(options);
    const geometry::Point corner(end);
    std::vector<PathTrace*> ending;
    for (const BoardItemPtr& item : pickItems(end, layer, nullptr)) {
        if (!item->isTrace() || !item->sharesNet(nets)) continue;
        auto* trace = static_cast<PathTrace*>(item.get());
        // A trace that only passes through the point does not count, as it has no end there to
        // smooth.
        if (trace->firstCorner() == corner || trace->lastCorner() == corner) ending.push_back(trace);
    }
    // The new trace and the one it ends on.
    if (ending.size() != 2) return;
    for (PathTrace* trace : ending) {
        // Tested for each trace in turn, since tightening the first one may change the board
        // before the second is reached.
        if (!trace->isOnBoard()) continue;
        options.keep.reset();
        BoardTraceTightener::create(*this, options)->tightenTrace(*trace);
    }
}

} // namespace marrowick::board
