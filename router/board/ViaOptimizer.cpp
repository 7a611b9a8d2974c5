/*
 * Shifts a placed via towards the corners of the traces that end at it, so that those traces get
 * shorter or run more where they cost less. A via between two traces gets its target from a list
 * of candidates weighed by layer costs; a via on one trace, with or without a copper area, slides
 * along that trace. Targets are checked with push depth 0 before the board is changed. After a
 * move the traces at the new position are tightened, and the search may start again from there
 * with one attempt fewer, which bounds the recursion.
 */
#include "router/board/ViaOptimizer.h"

#include "router/board/BoardTraceTightener.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/RealLine.h"

#include <algorithm>
#include <string>

namespace marrowick::board {

namespace {

// The push depths of the move itself; the checks before it push nothing.
constexpr int MOVE_PUSH_DEPTH = 9;

void warn(const std::string& text) { geometry::Diagnostics::line("via optimiser: " + text); }

void warnAttemptsUsedUp(const RouterBoard& board, const Via& via) {
    if (atLeast(board.getTestLevel(), DiagnosticsLevel::WARNINGS))
        warn("no attempts left for the via at " + via.getCentre().toString());
}

// One of the traces that meet at a via: its data and its corner next to the
// via.
struct Leg {
    std::shared_ptr<PathTrace> trace;
    // The corner next to the via, in floating point; callers round it before using it as a via
    // position.
    geometry::RealPoint next;
    // The corner after next, counted away from the via; meaningful only when hasSecond is set.
    geometry::RealPoint second;
    bool hasSecond = false;
};

// The via's centre must be an end of the trace; none (with a warning) when
// it is not.
std::optional<Leg> legAt(const Via& via, const std::shared_ptr<PathTrace>& trace) {
    // Corners are counted from whichever end holds the via. With four corners (0 to 3) and the via
    // at the last, next is corner 2 and second is corner 1. If both ends lie on the centre, the
    // first end wins.
    const geometry::Point centre(via.getCentre());
    const geometry::LineChain& polyline = *trace->getPolyline();
    const int corners = polyline.cornerCount();
    Leg leg{trace, {}, {}, false};
    if (trace->firstCorner() == centre) {
        leg.next = polyline.floatCorner(1);
        leg.hasSecond = corners >= 3;
        if (leg.hasSecond) leg.second = polyline.floatCorner(2);
    } else if (trace->lastCorner() == centre) {
        leg.next = polyline.floatCorner(corners - 2);
        leg.hasSecond = corners >= 3;
        if (leg.hasSecond) leg.second = polyline.floatCorner(corners - 3);
    } else {
        warn("the via at " + centre.toString() + " is not at an end of trace " + std::to_string(trace->getId()));
        return std::nullopt;
    }
    return leg;
}

// A path trace that may be changed, or a copper area; the kinds of contact
// a via may have to be moved.
bool isMovableContact(const BoardItem& item) {
    // The push lock is asked of traces only; a copper area passes either way, as it is not changed
    // here.
    return (item.isTrace() && !item.isPushLocked()) || item.isCopperArea();
}

// A layer outside the list gets default-constructed costs instead of an out-of-range read.
LayerTraceCosts costsOn(LayerTraceCostList costs, int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= costs.size()) return {};
    return costs[static_cast<std::size_t>(layer)];
}

double weighted(const geometry::RealPoint& a, const geometry::RealPoint& b, const LayerTraceCosts& costs) {
    return a.weightedDistance(b, costs.horizontalCost, costs.verticalCost);
}

// Tightens every path trace at the point on the layer, keeping its nets.
void tightenTracesAt(RouterBoard& board, geometry::IntegerPoint point, int layer, int accuracy) {
    const ItemKindFilter traces(ItemKind::TRACES);
    // The set is picked before the loop, so a trace that has left the board by its turn is
    // skipped.
    for (const BoardItemPtr& item : board.pickItems(point, layer, &traces)) {
        if (!item->isTrace() || !item->isOnBoard()) continue;
        BoardTraceTightener::tightenPathTraceForNets(board, static_cast<PathTrace&>(*item), accuracy, nullptr, -1, true);
    }
}

// Expects a target that was checked beforehand, so a failure here is reported as a warning.
bool moveVia(RouterBoard& board, Via& via, geometry::IntegerPoint to) {
    const geometry::IntegerPoint from = via.getCentre();
    if (ViaPushHelper::moveDrilledItem(via, to.difference(from), MOVE_PUSH_DEPTH, MOVE_PUSH_DEPTH, nullptr, board))
        return true;
    warn("moving the via from " + from.toString() + " to " + to.toString() + " failed after its check");
    return false;
}

// Both push depths are 0, which makes this stricter than the move itself with its depth of 9.
bool canMoveBy(RouterBoard& board, Via& via, geometry::IntegerVector vector) {
    return ViaPushHelper::canMoveDrilledItem(via, vector, 0, 0, nullptr, board, nullptr);
}

// Free means that the trace gets all the way to the end: a finite distance from shoveTraceLineTo,
// however long, counts as blocked.
bool isFreeLine(RouterBoard& board, const Via& via, geometry::IntegerPoint from, geometry::IntegerPoint to,
                int layer, int halfWidth, int clearanceClass) {
    return board.shoveTraceLineTo(from, to, layer, via.nets(), halfWidth, clearanceClass, false) >=
           RouterBoard::NO_LIMIT;
}

} // namespace

// Returns true once the via has moved, whatever the follow-up rounds achieve. With attempts at 3,
// the via is moved at most three times.
bool ViaOptimizer::optimizeVia(RouterBoard& board, Via& via, LayerTraceCostList layerTraceCosts, int accuracy,
                               int attempts) {
    if (via.isPushLocked()) return false;
    if (attempts <= 0) {
        warnAttemptsUsedUp(board, via);
        return false;
    }
    const ItemSet contacts = via.normalContacts();
    if (contacts.size() == 1) return optimizeOnOneTrace(board, via, accuracy, attempts);
    // Without contacts there is nothing to shorten, and three or more would pull the via in more
    // directions than the search weighs.
    if (contacts.size() != 2) return false;
    const BoardItemPtr first = *contacts.begin();
    const BoardItemPtr second = *std::next(contacts.begin());
    if (!isMovableContact(*first) || !isMovableContact(*second)) return false;
    // Two copper areas also go this way and are turned down there, since no trace is found.
    if (first->isCopperArea() || second->isCopperArea()) return optimizeOnOneTrace(board, via, accuracy, attempts);

    // Neither contact is a copper area by now, so isMovableContact has shown both to be traces,
    // which the casts rely on.
    const std::optional<Leg> leg1 = legAt(via, std::static_pointer_cast<PathTrace>(first));
    if (!leg1) return false;
    const std::optional<Leg> leg2 = legAt(via, std::static_pointer_cast<PathTrace>(second));
    if (!leg2) return false;
    const PathTrace& trace1 = *leg1->trace;
    const PathTrace& trace2 = *leg2->trace;
    const int layer1 = trace1.getLayer();
    const int layer2 = trace2.getLayer();
    const std::optional<geometry::IntegerPoint> position = positionBetweenTraces(
        board, via, trace1.getHalfWidth(), trace1.getClearanceClass(), layer1, costsOn(layerTraceCosts, layer1),
        leg1->next, trace2.getHalfWidth(), trace2.getClearanceClass(), layer2, costsOn(layerTraceCosts, layer2),
        leg2->next);
    if (!position || *position == via.getCentre()) return false;
    // Shared ownership keeps the object behind the reference alive while the board changes.
    const ViaPtr keep = std::static_pointer_cast<Via>(via.sharedItem());
    if (!moveVia(board, via, *position)) return false;

    tightenTracesAt(board, *position, layer1, accuracy);
    tightenTracesAt(board, *position, layer2, accuracy);
    const ItemKindFilter vias(ItemKind::VIAS);
    // The via is looked up afresh at its new position instead of going on with the old reference
    // after the tightening.
    const ItemSet found = board.pickItems(*position, layer1, &vias);
    for (const BoardItemPtr& item : found) {
        if (!item->isVia()) continue;
        // The result is ignored because this round has already moved the via.
        optimizeVia(board, static_cast<Via&>(*item), layerTraceCosts, accuracy, attempts - 1);
        break;
    }
    return true;
}

// Slides the via towards the next corner of its trace, which shortens the trace by the part passed
// over.
bool ViaOptimizer::optimizeOnOneTrace(RouterBoard& board, Via& via, int accuracy, int attempts) {
    if (attempts <= 0) {
        warnAttemptsUsedUp(board, via);
        return false;
    }
    std::shared_ptr<PathTrace> trace;
    BoardItemPtr area;
    // Accepts at most one unlocked trace and one copper area; a locked trace, a second one of
    // either kind or another item ends the attempt.
    for (const BoardItemPtr& contact : via.normalContacts()) {
        if (contact->isTrace() && !contact->isPushLocked() && !trace) {
            trace = std::static_pointer_cast<PathTrace>(contact);
        } else if (contact->isCopperArea() && !area) {
            area = contact;
        } else {
            return false;
        }
    }
    if (!trace) return false;
    const std::optional<Leg> leg = legAt(via, trace);
    if (!leg) return false;
    const geometry::IntegerPoint centre = via.getCentre();
    const geometry::IntegerPoint next = leg->next.round();
    const int layer = trace->getLayer();
    const int halfWidth = trace->getHalfWidth();
    const int clearanceClass = trace->getClearanceClass();

    std::optional<geometry::IntegerPoint> position =
        farthestFreePosition(board, via, next, halfWidth, layer, clearanceClass);
    if (!position) {
        // The next corner cannot be reached: try the foot of the
        // perpendicular on the segment after it.
        if (!leg->hasSecond) return false;
        const geometry::RealPoint centreFloat(centre);
        const geometry::RealPoint nextFloat(next);
        // A zero product means a right angle at the next corner: the foot would be that corner
        // itself, which was just found out of reach.
        if (nextFloat.scalarProduct(centreFloat, leg->second) == 0.0) return false;
        // With the via at (0,0), the next corner at (10,0) and the one after at (0,10), the foot
        // is (5,5), and the trace no longer needs the corner at (10,0).
        const geometry::IntegerPoint foot = geometry::RealLine(nextFloat, leg->second).projection(centreFloat).round();
        if (foot == centre) return false;
        const geometry::IntegerVector vector = foot.difference(centre);
        const AngleRule rule = board.rules().angleRule();
        // The shortcut becomes a new trace direction, so the angle rule has to permit it.
        if (!allowsDirection(rule, vector)) return false;
        if (!canMoveBy(board, via, vector) || !isFreeLine(board, via, centre, foot, layer, halfWidth, clearanceClass))
            return false;
        position = foot;
    }
    // The via must still meet the same copper area at its new position, or the move would cut that
    // connection. No nearer position is tried instead.
    if (area) {
        const ItemKindFilter copperAreas(ItemKind::COPPER_AREAS);
        const auto& areaItem = static_cast<const BoardItem&>(*area);
        if (!board.pickItems(*position, areaItem.firstLayer(), &copperAreas).contains(area)) return false;
    }
    // The reference is used again after the move and the tightening, so the object must be kept
    // alive.
    const ViaPtr keep = std::static_pointer_cast<Via>(via.sharedItem());
    if (!moveVia(board, via, *position)) return false;
    tightenTracesAt(board, *position, layer, accuracy);
    // Only a via that reached the corner goes on, as the corner behind it is now the next goal;
    // one that stopped short is done.
    if (*position == next) optimizeOnOneTrace(board, via, accuracy, attempts - 1);
    return true;
}

// Finds how far the via can go on the straight line to the target: first as far as the trace gets,
// then by halving steps, since the via may not fit where the trace does. None when no step of
// useful size works.
std::optional<geometry::IntegerPoint> ViaOptimizer::farthestFreePosition(RouterBoard& board, Via& via,
                                                                         geometry::IntegerPoint target, int halfWidth,
                                                                         int layer, int clearanceClass) {
    const geometry::IntegerPoint centre = via.getCentre();
    if (target == centre) return std::nullopt;
    const double free = board.shoveTraceLineTo(centre, target, layer, via.nets(), halfWidth, clearanceClass, false);
    if (free <= 0.0) return std::nullopt;
    const geometry::RealPoint from(centre);
    const geometry::RealPoint towards(target);
    // A candidate on the centre itself is no move.
    const auto accepted = [&](geometry::IntegerPoint candidate) {
        return !(candidate == centre) && canMoveBy(board, via, candidate.difference(centre));
    };
    const geometry::IntegerPoint first = free >= RouterBoard::NO_LIMIT ? target : from.pointTowards(towards, free).round();
    if (accepted(first)) return first;

    // Capped by the real distance, because free may be NO_LIMIT.
    const double reach = std::min(free, from.distance(towards));
    // Smaller gains are not worth a move; a half width of 10 gives a least step of 4.
    const double minStep = 0.3 * halfWidth + 1.0;
    double step = reach / 2.0;
    if (step < minStep) return std::nullopt;
    double reached = 0.0;
    std::optional<geometry::IntegerPoint> best;
    // A step that fits is added to the distance reached, and one that does not is dropped; either
    // way the next is half as long. With a reach of 32, a least step of 4 and room up to 25, the
    // tries are 16 (fits), 24 (fits) and 28 (refused), so 24 is returned.
    while (true) {
        const geometry::IntegerPoint candidate = from.pointTowards(towards, reached + step).round();
        if (accepted(candidate)) {
            reached += step;
            best = candidate;
        }
        step /= 2.0;
        if (step < minStep) break;
    }
    return best;
}

// Tries candidates in a fixed order and returns the first that can be reached: a corner of either
// leg, a point partway along a leg, then a right-angled bend. None leaves the via where it is.
std::optional<geometry::IntegerPoint>
ViaOptimizer::positionBetweenTraces(RouterBoard& board, Via& via, int halfWidth1, int clearanceClass1, int layer1,
                                    const LayerTraceCosts& costs1, const geometry::RealPoint& corner1, int halfWidth2,
                                    int clearanceClass2, int layer2, const LayerTraceCosts& costs2,
                                    const geometry::RealPoint& corner2) {
    const geometry::RealPoint centre(via.getCentre());
    const geometry::RealPoint leg1 = corner1.difference(centre);
    const geometry::RealPoint leg2 = corner2.difference(centre);
    // The dot product of the legs: positive when they leave the via at less than 90 degrees.
    const double s = leg1.x * leg2.x + leg1.y * leg2.y;
    const double d1 = centre.distance(corner1);
    const double d2 = centre.distance(corner2);
    const bool rightAngleOnly = board.rules().angleRule() == AngleRule::ORTHOGONAL_90;
    // Moving towards a point of one leg lengthens the other trace: its
    // parameters decide whether the way there is free.
    const auto withTrace1 = [&](const geometry::RealPoint& target) {
        return farthestFreePosition(board, via, target.round(), halfWidth1, layer1, clearanceClass1);
    };
    const auto withTrace2 = [&](const geometry::RealPoint& target) {
        return farthestFreePosition(board, via, target.round(), halfWidth2, layer2, clearanceClass2);
    };

    const bool collinear = centre.sideOf(corner1, corner2) == geometry::LineSide::ON_LINE;
    // Both traces leave in the same direction, one over the other. The via goes to the nearer
    // corner: with corners at 10 and 30, one leg vanishes and the other shrinks to 20. No other
    // candidate is tried here.
    if (collinear && s > 0.0) return d1 <= d2 ? withTrace2(corner1) : withTrace1(corner2);
    // If leg 1 weighs 30 with its own costs but 10 with those of trace 2, the via moves to corner
    // 1 and trace 2 takes over the leg.
    if (weighted(centre, corner1, costs2) < weighted(centre, corner1, costs1))
        if (auto position = withTrace2(corner1)) return position;
    if (weighted(centre, corner2, costs1) < weighted(centre, corner2, costs2))
        if (auto position = withTrace1(corner2)) return position;
    // At a sharp angle both legs are cut to the shorter length and joined directly: with lengths
    // 10 and 25, a is corner 1 and b lies 10 along leg 2.
    if (s > 0.0 && !rightAngleOnly) {
        const double reach = std::min(d1, d2);
        const geometry::RealPoint a = d1 <= reach ? corner1 : centre.pointTowards(corner1, reach);
        const geometry::RealPoint b = d2 <= reach ? corner2 : centre.pointTowards(corner2, reach);
        // Placing the via at a leaves the stretch from a to b to trace 2, placing it at b leaves
        // it to trace 1; the cheaper is tried first.
        if (weighted(a, b, costs1) > weighted(a, b, costs2)) {
            if (auto position = withTrace2(a)) return position;
            if (auto position = withTrace1(b)) return position;
        } else {
            if (auto position = withTrace1(b)) return position;
            if (auto position = withTrace2(a)) return position;
        }
    }
    // A slanting leg can be split between the layers. From (0,0) to (10,4) the bends are (0,4) and
    // (10,0); with the latter, trace 2 runs 10 across and trace 1 runs 4 up.
    if (leg1.x != 0.0 && leg1.y != 0.0) {
        for (const geometry::RealPoint bend : {geometry::RealPoint(centre.x, corner1.y),
                                               geometry::RealPoint(corner1.x, centre.y)}) {
            if (weighted(centre, bend, costs2) + weighted(bend, corner1, costs1) < weighted(centre, corner1, costs1) &&
                canMoveToBend(board, via, bend.round(), halfWidth2, layer2, clearanceClass2, corner1.round(),
                              halfWidth1, layer1, clearanceClass1))
                return bend.round();
        }
    }
    // The same for leg 2 with the roles swapped: trace 1 runs to the bend and trace 2 from there
    // to its corner.
    if (leg2.x != 0.0 && leg2.y != 0.0) {
        for (const geometry::RealPoint bend : {geometry::RealPoint(centre.x, corner2.y),
                                               geometry::RealPoint(corner2.x, centre.y)}) {
            if (weighted(centre, bend, costs1) + weighted(bend, corner2, costs2) < weighted(centre, corner2, costs2) &&
                canMoveToBend(board, via, bend.round(), halfWidth1, layer1, clearanceClass1, corner2.round(),
                              halfWidth2, layer2, clearanceClass2))
                return bend.round();
        }
    }
    return std::nullopt;
}

// Trace A is extended from the via to the bend, and trace B then runs from the bend to its corner;
// both lines and the via itself must fit without pushing.
bool ViaOptimizer::canMoveToBend(RouterBoard& board, Via& via, geometry::IntegerPoint bend, int halfWidthA, int layerA,
                                 int clearanceClassA, geometry::IntegerPoint corner, int halfWidthB, int layerB,
                                 int clearanceClassB) {
    const geometry::IntegerPoint centre = via.getCentre();
    // Rounding can bring this about: a bend 0.4 away from the centre lands on it.
    if (bend == centre) {
        if (atLeast(board.getTestLevel(), DiagnosticsLevel::VERBOSE))
            warn("the bend of the via at " + centre.toString() + " is its centre");
        return false;
    }
    // Under this rule a move of one grid unit is refused even diagonally (length 1.41), while one
    // of 2 passes.
    if (board.rules().angleRule() == AngleRule::ANY_ANGLE && centre.distance(bend) <= 1.5) return false;
    if (!isFreeLine(board, via, centre, bend, layerA, halfWidthA, clearanceClassA) ||
        !isFreeLine(board, via, bend, corner, layerB, halfWidthB, clearanceClassB))
        return false;
    return canMoveBy(board, via, bend.difference(centre));
}

} // namespace marrowick::board
