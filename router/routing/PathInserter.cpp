/*
 * Lays a traced path on the board, walking its segments from the destination end to the start end.
 * The static insert drives the work: a via where the layer changes, then the segment's corners as
 * pushed traces, with neck-downs as the fallback near pins. Each step changes the board at once,
 * and the first one that fails ends the walk with null. The first and last corner kept in the
 * object tell the later steps where a closing via goes and where the path's ends are joined to
 * existing traces.
 */
#include "router/routing/PathInserter.h"

#include "router/routing/PathTracer.h"
#include "router/routing/RouteParameters.h"
#include "router/board/ComponentPin.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Trace.h"
#include "router/board/ViaInsertHelper.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Point.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace marrowick::routing {

namespace {

// The pin of the net whose pad on the layer holds the point; null when none.
const board::ComponentPin* pinAt(const board::RouterBoard& board, geometry::IntegerPoint point, int layer, int net) {
    const board::ComponentPin* found = nullptr;
    // Where pads of several pins of the net hold the point, the first one in the pick order is
    // taken.
    for (const board::BoardItemPtr& item : board.pickItems(point, layer, nullptr)) {
        if (!item->isPin() || !item->containsNet(net)) continue;
        const auto& pin = static_cast<const board::ComponentPin&>(*item);
        if (!pin.isOnLayer(layer)) continue;
        const geometry::ConvexOutlinePtr pad = pin.shapeOnBoardLayer(layer);
        if (pad && pad->contains(geometry::Point(point))) {
            found = &pin;
            break;
        }
    }
    return found;
}

// Where the path's trace leaves a via at the point on the segment's layer:
// its nearest corner off the point, from the segment's first corner on
// (fromStart) or from its last corner back.
std::optional<board::ViaExit> exitAlong(const PathSegment& segment, geometry::IntegerPoint point, bool fromStart) {
    const std::vector<geometry::IntegerPoint>& corners = segment.corners;
    // For corners (0,0), (40,0), (40,30), the point (0,0) with fromStart gives (40,0), and the
    // point (40,30) from the back gives (40,0) too. A segment whose corners all equal the point
    // has no exit on its layer.
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const geometry::IntegerPoint corner = fromStart ? corners[k] : corners[corners.size() - 1 - k];
        if (corner != point) return board::ViaExit{segment.layer, corner};
    }
    return std::nullopt;
}

// Whether a trace or a copper area of the net on the layer covers the
// point; a pad there does not count, as a piece may end inside it.
bool netCopperAt(const board::RouterBoard& board, geometry::IntegerPoint point, int layer, int net) {
    for (const board::BoardItemPtr& item : board.pickItems(point, layer, nullptr))
        if ((item->isTrace() || item->isCopperArea()) && item->containsNet(net)) return true;
    return false;
}

// What the board named as stopping its last push, for the diagnostics: a
// refused path says little without it.
std::string obstacleText(const board::RouterBoard& board) {
    const board::BoardItemPtr& item = board.getLastObstacle();
    if (!item) return "";
    const char* kind = item->isTrace() ? "trace" : item->isVia() ? "via" : item->isPin() ? "pin" : "item";
    std::string nets;
    // The first net brings the words " of net ", the others a comma, so trace 17 on nets 3 and 5
    // reads ", stopped by trace 17 of net 3, 5". An item without nets ends after its id.
    for (int net : item->nets()) nets += (nets.empty() ? " of net " : ", ") + std::to_string(net);
    return std::string(", stopped by ") + kind + " " + std::to_string(item->getId()) + nets;
}

// A point off the integer grid counts as none, so callers that compare the result with a corner
// treat it as not reached.
std::optional<geometry::IntegerPoint> integerOf(const std::optional<geometry::Point>& p) {
    if (!p || !p->isInteger()) return std::nullopt;
    return *p->asInteger();
}

} // namespace

std::unique_ptr<PathInserter> PathInserter::insert(const PathTracer* path, board::RouterBoard& board,
                                                   const RouteParameters& parameters) {
    if (path == nullptr || path->segments().empty()) return nullptr;
    auto inserter = std::make_unique<PathInserter>(board, parameters);
    // The layer the walk stands on. It begins at the destination because the segments run from
    // there to the start.
    int layer = path->destinationLayer();
    const PathSegment* previous = nullptr;
    // The via's own traces leave it along the path: pushed traces go round
    // it on the other side, not into the path's next pieces.
    auto exitsAt = [](geometry::IntegerPoint point, const PathSegment* arriving, const PathSegment* leaving) {
        std::vector<board::ViaExit> exits;
        // The arriving segment is searched from its last corner back, the leaving one from its
        // first corner on, as both meet at the via. A via before the first segment has no arriving
        // one, and the closing via no leaving one.
        if (arriving)
            if (const auto exit = exitAlong(*arriving, point, false)) exits.push_back(*exit);
        if (leaving)
            if (const auto exit = exitAlong(*leaving, point, true)) exits.push_back(*exit);
        return exits;
    };
    for (const PathSegment& segment : path->segments()) {
        if (segment.corners.empty()) return nullptr;
        const geometry::IntegerPoint at = segment.corners.front();
        // The via stands at the segment's first corner and spans from the layer reached so far to
        // the segment's own. For the first segment this applies only when it is not on the
        // destination layer.
        if (layer != segment.layer && !inserter->insertVia(at, layer, segment.layer, exitsAt(at, previous, &segment)))
            return nullptr;
        if (!inserter->insertTraceSegment(segment)) {
            if (inserter->verbose(2))
                geometry::Diagnostics::line("PathInserter: a trace of net " + std::to_string(parameters.net()) +
                                            " on layer " + std::to_string(segment.layer) + " could not be inserted" +
                                            obstacleText(board));
            return nullptr;
        }
        layer = segment.layer;
        previous = &segment;
    }
    // Segments of a single corner move lastCorner too, so this is the path's end even when the
    // last segment laid no trace. A via is still due here if that segment is not on the start
    // layer.
    const geometry::IntegerPoint end = inserter->lastCorner();
    if (layer != path->startLayer() && !inserter->insertVia(end, layer, path->startLayer(), exitsAt(end, previous, nullptr)))
        return nullptr;

    // Join the path to the traces it starts or ends on.
    auto joinTrace = [&](const board::BoardItemPtr& item, const std::optional<geometry::IntegerPoint>& at, int onLayer) {
        // The item was picked before the insertion, so it must still be on the board now. The
        // corner is unset when no segment had more than one corner, and the join is then skipped.
        if (!item || !at || !item->isTrace() || !item->isOnBoard()) return;
        board.removeTraceTails(*at, static_cast<board::Trace&>(*item), parameters.traceHalfWidth(onLayer),
                               parameters.clearanceClass());
    };
    // The first corner belongs to the destination and the last to the start, following the
    // direction of the walk.
    joinTrace(path->destinationItem(), inserter->firstCorner(), path->destinationLayer());
    joinTrace(path->startItem(), inserter->lastCorner(), path->startLayer());

    // The pieces went in with TidyOptions::none(), so the net is normalised once here, after both
    // ends are joined. A path that failed returns earlier and does not get this step.
    board.normalizeTraces(parameters.net());
    return inserter;
}

PathInserter::PathInserter(board::RouterBoard& board, const RouteParameters& parameters)
    : board_(&board), parameters_(&parameters) {}

// Level 2 reports failures and level 3 also the retries. Level 3 changes the result as well:
// insertTraceSegment then leaves loose pieces on the board.
bool PathInserter::verbose(int levelOrdinal) const { return board::ordinal(board_->getTestLevel()) >= levelOrdinal; }

bool PathInserter::insertVia(geometry::IntegerPoint point, int fromLayer, int toLayer,
                             std::span<const board::ViaExit> exits) {
    if (fromLayer == toLayer) return true;
    // The direction of the change does not matter for the via: from 3 to 1 becomes low 1 and high
    // 3.
    const int low = std::min(fromLayer, toLayer);
    const int high = std::max(fromLayer, toLayer);
    const int net = parameters_->net();
    // A view of the local net number, not a copy, so net must live as long as the calls that take
    // it.
    const std::span<const int> nets(&net, 1);
    // Indexed by layer. The clamp to 0 keeps a negative layer count from becoming a huge size in
    // the cast.
    std::vector<int> halfWidths(static_cast<std::size_t>(std::max(parameters_->layerCount(), 0)));
    for (int l = 0; l < parameters_->layerCount(); ++l) halfWidths[static_cast<std::size_t>(l)] = parameters_->traceHalfWidth(l);

    for (const board::ViaTypePtr& viaType : parameters_->viaPolicy()->types()) {
        if (!viaType || !viaType->getPadstack()) continue;
        const designfile::Padstack& padstack = *viaType->getPadstack();
        // The padstack must cover both layers: for low 1 and high 3, one over layers 0 to 1 is
        // passed over and one over 0 to 3 is tried.
        if (padstack.firstLayer() > low || padstack.lastLayer() < high) continue;
        if (!board::ViaInsertHelper::canPlaceVia(*viaType, point, nets, parameters_->tracePushDepth(),
                                                 parameters_->viaPushDepth(), *board_, exits))
            continue;
        board_->openChangedArea();
        if (board::ViaInsertHelper::placeVia(*viaType, point, nets, parameters_->clearanceClass(), halfWidths,
                                             parameters_->tracePushDepth(), parameters_->viaPushDepth(), *board_,
                                             exits))
            return true;
        if (verbose(2))
            geometry::Diagnostics::line("PathInserter: the via at " + point.toString() + " of net " +
                                        std::to_string(net) + " could not be placed after a successful check" + obstacleText(*board_));
        // Only a failed check moves on to the next via type; a failed placement ends the call, and
        // later types are not tried.
        return false;
    }
    if (verbose(2))
        geometry::Diagnostics::line("PathInserter: no via type of net " + std::to_string(net) + " fits at " +
                                    point.toString() + " from layer " + std::to_string(low) + " to layer " +
                                    std::to_string(high) + obstacleText(*board_));
    return false;
}

bool PathInserter::insertTraceSegment(const PathSegment& segment) {
    const std::vector<geometry::IntegerPoint>& corners = segment.corners;
    if (corners.empty()) return false;
    // Nothing to lay, as where the path only changes layer. lastCorner_ still moves here for the
    // via that may follow, while firstCorner_ keeps its state.
    if (corners.size() == 1) {
        lastCorner_ = corners.front();
        return true;
    }
    const int layer = segment.layer;
    const int net = parameters_->net();
    const std::span<const int> nets(&net, 1);

    const board::ComponentPin* startPin = nullptr;
    const board::ComponentPin* endPin = nullptr;
    if (parameters_->neckDown()) {
        // These are the pins at the ends of the whole segment, not of the current piece;
        // insertNeckDown itself turns down pieces too far from them.
        startPin = pinAt(*board_, corners.front(), layer, net);
        endPin = pinAt(*board_, corners.back(), layer, net);
    }

    const int last = static_cast<int>(corners.size()) - 1;
    int from = 0;
    int to = 1;
    bool complete = false;
    bool relaid = false;
    // The window from..to starts as the first leg. A finished piece moves it on to the next leg, a
    // blocked one makes it longer, and any other result ends the loop. As to never goes back and a
    // vanished piece is laid again only once, the loop ends.
    for (;;) {
        const std::span<const geometry::IntegerPoint> piece(corners.data() + from, static_cast<std::size_t>(to - from + 1));
        const auto chain = std::make_shared<const geometry::LineChain>(piece);
        // The result decides the cases below: the piece's last corner means all of it is in, its
        // first corner that nothing is, another point a part, and no value a failed push.
        const std::optional<geometry::Point> reached = board_->insertTraceWithPush(
            chain, parameters_->traceHalfWidth(layer), layer, nets, parameters_->clearanceClass(),
            parameters_->pushLimits(), board::TidyOptions::none(), nullptr);
        const geometry::Point pieceFirst(corners[static_cast<std::size_t>(from)]);
        const geometry::Point pieceLast(corners[static_cast<std::size_t>(to)]);
        // Reported in, yet no copper of the net is left there: the board
        // merged the new piece away with one laid before it. That one went
        // too, so the piece is laid once more on its own.
        if (reached && *reached == pieceLast && !netCopperAt(*board_, corners[static_cast<std::size_t>(to)], layer, net)) {
            // A second loss in a row gives up with complete still false. The flag is cleared as
            // soon as a piece does not vanish, so a later piece has its own second try.
            if (relaid) break;
            relaid = true;
            continue;
        }
        relaid = false;
        bool pieceDone = reached && *reached == pieceLast;
        // Only for a single leg: the neck-down heads straight for the piece's last corner and
        // would leave out the bends of a longer piece.
        if (!pieceDone && parameters_->neckDown() && to - from == 1) {
            const std::optional<geometry::IntegerPoint> stop = integerOf(reached);
            if (stop) pieceDone = tryNeckDown(*stop, corners[static_cast<std::size_t>(to)], layer, startPin, endPin);
        }
        if (pieceDone) {
            if (to == last) {
                complete = true;
                break;
            }
            // The next piece starts on the corner this one ended on: after corners 0 to 3 comes 3
            // to 4.
            from = to;
            ++to;
            continue;
        }
        if (reached && *reached == pieceFirst) {
            // Nothing went in: a longer piece may bend round what stopped it.
            if (to == last) break;
            const int pieceCorners = to - from + 1;
            ++to;
            // A single leg also takes back the corner before it, to have room to bend. With
            // corners 0 to 3 and leg 1 to 2 blocked, the next try is 0 to 3, which lays leg 0 to 1
            // again.
            if (from > 0 && pieceCorners < 3) --from;
            if (verbose(3))
                geometry::Diagnostics::line("PathInserter: retrying corners " + std::to_string(from) + " to " +
                                            std::to_string(to) + " of a trace of net " + std::to_string(net));
            continue;
        }
        // Partly in, or a push failed half-way.
        break;
    }

    if (!verbose(3)) {
        // Pieces of the retries may end loose at inner corners. The path's
        // own end is left alone: it is joined to the trace it ends on only
        // after the whole path is in, and removing it would take every piece
        // after it too.
        const int first = firstCorner_ ? 0 : 1;
        for (int i = first; i < last; ++i) {
            const std::shared_ptr<board::Trace> loose =
                board_->traceEndingAt(geometry::Point(corners[static_cast<std::size_t>(i)]), layer, nets);
            if (loose) board_->removeItem(loose);
        }
    }
    // Must follow the clean-up above, which takes an unset firstCorner_ as the sign of the path's
    // first segment. Both corners are set even when the segment is incomplete.
    if (!firstCorner_) firstCorner_ = corners.front();
    lastCorner_ = corners.back();
    return complete;
}

bool PathInserter::tryNeckDown(geometry::IntegerPoint stopCorner, geometry::IntegerPoint lastCorner, int layer,
                               const board::ComponentPin* startPin, const board::ComponentPin* endPin) {
    // At the start pin the narrow part belongs at stopCorner, so the piece is laid backwards, from
    // lastCorner towards the pin. At the end pin it runs forwards from stopCorner. Only reaching
    // the pin's end counts; otherwise the end pin is tried next, with anything already laid left
    // in place.
    if (startPin != nullptr) {
        const std::optional<geometry::IntegerPoint> r = insertNeckDown(*startPin, layer, stopCorner, lastCorner);
        if (r && *r == stopCorner) return true;
    }
    if (endPin != nullptr) {
        const std::optional<geometry::IntegerPoint> r = insertNeckDown(*endPin, layer, lastCorner, stopCorner);
        if (r && *r == lastCorner) return true;
    }
    return false;
}

std::optional<geometry::IntegerPoint> PathInserter::insertNeckDown(const board::ComponentPin& pin, int layer,
                                                                   geometry::IntegerPoint pinEnd,
                                                                   geometry::IntegerPoint farEnd) {
    if (!pin.isOnLayer(layer) || !pin.shapeOnBoardLayer(layer)) return std::nullopt;
    const int cls = parameters_->clearanceClass();
    const double c = board_->clearanceValue(pin.getClearanceClass(), cls, layer);
    // The pin's end must lie near the pad: with a pad size of 600 and a clearance of 200 the limit
    // is 1000, and a distance of exactly 1000 is already too far.
    if (pin.getCentre().distance(pinEnd) >= pin.padMaxSize(layer) + 2.0 * c) return std::nullopt;
    const int n = pin.exitAllowance(layer);
    const int h = parameters_->traceHalfWidth(layer);
    // A neck as wide as the trace or wider would gain nothing over the full-width try that has
    // already stopped.
    if (n >= h) return std::nullopt;

    const int net = parameters_->net();
    const std::span<const int> nets(&net, 1);
    auto lay = [&](geometry::IntegerPoint a, geometry::IntegerPoint b, int halfWidth) {
        return integerOf(board_->insertTraceFromTo(a, b, halfWidth, layer, nets, cls, parameters_->pushLimits(),
                                                   board::TidyOptions::none(), nullptr));
    };

    double d = board_->shoveTraceLineTo(farEnd, pinEnd, layer, nets, h, cls, true);
    if (d >= board::RouterBoard::NO_LIMIT) return farEnd;
    d -= 2.0;
    geometry::IntegerPoint narrowStart = farEnd;
    // With 2 taken off, a free length of 4 or less leaves no full-width part, and the neck runs
    // all the way from farEnd.
    if (d > 2.0) {
        const geometry::RealPoint end(pinEnd);
        // The full-width part ends d along the straight line: from (0,0) to (300,400) with a free
        // length of 252, d is 250 and p is (150,200).
        const geometry::RealPoint p = geometry::RealPoint(farEnd).pointTowards(end, d);
        const geometry::IntegerPoint pi = p.round();
        const board::AngleRule rule = board_->rules().angleRule();
        const bool flag = std::fabs(end.x - p.x) >= std::fabs(end.y - p.y);
        const geometry::IntegerPoint corner1 = PathTracer::angleCorner(rule, flag, p, end).round();
        // A leg that stops short ends the call with farEnd, which is not the pin's end that
        // tryNeckDown waits for. Legs laid before it stay on the board.
        if (lay(farEnd, corner1, h) != corner1) return farEnd;
        if (lay(corner1, pi, h) != pi) return farEnd;
        const geometry::IntegerPoint corner2 = PathTracer::angleCorner(rule, !flag, end, p).round();
        if (corner2 == pinEnd) {
            narrowStart = pi;
        } else {
            if (lay(pi, corner2, h) != corner2) return farEnd;
            narrowStart = corner2;
        }
    }
    // The narrow rest, from where the full width ended. The result equals pinEnd only if this last
    // stretch went in completely.
    return lay(narrowStart, pinEnd, n);
}

} // namespace marrowick::routing
