#include "router/board/BoardTraceTightener.h"

#include "router/board/PathTrace.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/SignValue.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

// A last segment from an end off the grid shorter than this, squared, is
// too short to pull the end along.
constexpr double SHORT_END_DISTANCE_SQUARE = 10.0;

// Where a trace that continues the one in work leaves the common end: its
// line away from the end, the line after that, and its corner after the end.
struct Junction {
    geometry::Line away;
    geometry::Line next;
    geometry::RealPoint beyond;
};

// The contacts at an end that fit the two ways of improving it.
struct Junctions {
    std::optional<Junction> cut;
    std::optional<Junction> move;
    bool blocked = false;
};

// before: the corner before the end; inward, further: the directions from the
// end back along the trace's last line and the line before it.
Junctions findJunctions(const ItemSet& contacts, const geometry::Point& end, const geometry::Direction& inward,
                        const geometry::Direction& further, const geometry::Point& before, bool movePossible) {
    Junctions result;
    for (const BoardItemPtr& contact : contacts) {
        if (!contact->isTrace() || contact->isPushLocked()) {
            result.blocked = true;
            return result;
        }
        const auto& other = static_cast<const PathTrace&>(*contact);
        if (other.cornerCount() <= 2) continue;
        const geometry::LineChain& line = *other.getPolyline();
        const int m = line.lineCount();
        Junction junction;
        if (other.firstCorner() == end) {
            junction = {line.line(1), line.line(2), line.floatCorner(1)};
        } else if (other.lastCorner() == end) {
            junction = {line.line(m - 2).opposite(), line.line(m - 3).opposite(), line.floatCorner(m - 3)};
        } else {
            continue;
        }
        const geometry::Direction away(junction.away.direction());
        const geometry::SignValue sign = inward.projectionSign(away);
        // Each case takes the last contact that fits it.
        if (sign == geometry::SignValue::POSITIVE && junction.away.sideOf(before) != geometry::LineSide::ON_LINE)
            result.cut = junction;
        else if (sign == geometry::SignValue::ZERO && movePossible &&
                 further.projectionSign(away) == geometry::SignValue::POSITIVE)
            result.move = junction;
    }
    return result;
}

} // namespace

geometry::LineChainPtr BoardTraceTightener::improveAtJunction(const PathTrace& trace, bool atStart, bool shortEnds) {
    const geometry::LineChainPtr own = atStart ? trace.getPolyline()->reverse() : trace.getPolyline();
    const int n = own->lineCount();
    if (n < 3) return nullptr;
    const std::vector<geometry::Line>& lines = own->lines();
    const geometry::Point end = own->lastCorner();
    const geometry::RealPoint endFloat = end.toFloat();
    if (!insideClip(endFloat)) return nullptr;

    // keep: the lines of the trace that stay before the junction.
    int keep = n - 1;
    geometry::Point before = own->corner(n - 3);
    if (shortEnds && !end.isInteger() && before.toFloat().distanceSquare(endFloat) < SHORT_END_DISTANCE_SQUARE) {
        if (own->cornerCount() < 3) return nullptr;
        keep = n - 2;
        before = own->corner(n - 4);
    }
    const geometry::Direction inward(lineAt(lines, keep - 1).direction().negate());
    const geometry::Direction further(lineAt(lines, keep - 2).direction().negate());
    const Junctions junctions = findJunctions(atStart ? trace.contactsAtStart() : trace.contactsAtEnd(), end, inward,
                                              further, before, own->cornerCount() > 2);
    if (junctions.blocked) return nullptr;

    std::vector<geometry::Line> result;
    if (junctions.cut) {
        // Cut the sharp end off across the continuing line, within the
        // copper that the two traces already cover.
        const Junction& junction = *junctions.cut;
        const geometry::IntegerDirection away = junction.away.direction();
        const bool beforeLeft = before.sideOf(junction.away) == geometry::LineSide::LEFT;
        const geometry::Line cut(endFloat.round(), geometry::Direction(away.turn45Degree(beforeLeft ? 6 : 2)));
        const double toBefore = cut.signedDistance(before.toFloat());
        const double toBeyond = cut.signedDistance(junction.beyond);
        const double limit = std::min({(geometry::CoordinateLimits::SQRT2 - 1.0) * halfWidth(), std::abs(toBefore),
                                       std::abs(toBeyond)});
        if (limit < 0.99) return nullptr;
        const geometry::Line moved = cut.translate(-geometry::signOf(toBefore) * std::max(1.0, limit - 1.0));
        result.assign(lines.begin(), lines.begin() + keep);
        result.push_back(moved);
        result.push_back(junction.away);
    } else if (junctions.move) {
        // Move the last inner line against the continuing trace's lines.
        const Junction& junction = *junctions.move;
        std::vector<geometry::Line> work(lines.begin(), lines.begin() + keep);
        work.push_back(junction.away);
        work.push_back(junction.next);
        if (keep - 1 < 2) return nullptr;
        const std::optional<geometry::Line> moved = moveLine(work, moveLineArgument(keep - 1));
        if (!moved) return nullptr;
        result.assign(work.begin(), work.begin() + keep - 1);
        result.push_back(*moved);
        result.push_back(junction.away);
    } else {
        return nullptr;
    }
    const geometry::LineChainPtr chain = geometry::LineChain::create(std::move(result));
    if (chain->isEmpty()) return nullptr;
    return atStart ? chain->reverse() : chain;
}

} // namespace marrowick::board
