/*
 * Shortens a trace's centre line by shifting or dropping single lines. A chain is a row of lines
 * whose neighbouring intersections are its corners, so changing one line moves just the corners it
 * takes part in. moveFirstMovableLine offers the inner lines in order to moveLine, which bisects
 * for a free place nearer to a neighbouring corner, and passes the changed chain on to
 * removeTinyLines. The placement tests use the layer, half width, nets and clearance class stored
 * in the tightener, so these must be set for the trace beforehand.
 */
#include "router/board/BoardTraceTightener.h"

#include "router/board/RouterBoard.h"
#include "router/geometry/SignValue.h"

#include <cmath>

namespace marrowick::board {

namespace {

// A bisection that keeps stepping by half units never ends; far more steps
// than any search needs stop it.
constexpr int MAX_SEARCH_STEPS = 200;

// Squared corner distance below which an inner line is too short to matter.
constexpr double TINY_LINE_DISTANCE_SQUARE = 0.9;

} // namespace

std::optional<geometry::Line> BoardTraceTightener::moveLine(std::vector<geometry::Line>& lines, int i) {
    const int n = static_cast<int>(lines.size());
    // Lines i - 2 to i + 2 are all read below; in an array of five lines only i = 2 qualifies.
    if (n - i < 3 || i < 2) return std::nullopt;
    const geometry::Line line = lineAt(lines, i);
    const geometry::Line& before = lineAt(lines, i - 1);
    const geometry::Line& after = lineAt(lines, i + 1);
    const geometry::RealPoint oldStart = before.intersectionApprox(line);
    const geometry::RealPoint oldEnd = line.intersectionApprox(after);
    if (!insideClip(oldStart) || !insideClip(oldEnd)) return std::nullopt;

    // The corners beyond the two neighbours; the line moves towards the
    // nearer one when both lie on the same side.
    const geometry::Point cornerA = lineAt(lines, i - 2).intersection(before);
    const geometry::Point cornerB = after.intersection(lineAt(lines, i + 2));
    const double dA = line.signedDistance(cornerA.toFloat());
    const double dB = line.signedDistance(cornerB.toFloat());
    if (geometry::signOf(dA) != geometry::signOf(dB)) return std::nullopt;
    const bool nearA = std::abs(dA) < std::abs(dB);
    const geometry::Point& target = nearA ? cornerA : cornerB;
    const double d = nearA ? dA : dB;
    const geometry::LineSide side = line.sideOf(target);
    const double half = geometry::signOf(d) * 0.5;

    // The whole distance is tried first, then halved steps go forward from a free place and back
    // from a blocked one. With d = 800 and accuracy 100: 800 blocked, 400 free, 600 blocked, then
    // the step is down to 100 and the line moves by 400.
    double offset = d;
    double step = d;
    bool first = true;
    std::optional<geometry::Line> result;
    for (int guard = 0; guard < MAX_SEARCH_STEPS; ++guard) {
        // A grid corner lets the first try pass exactly through it, without the rounding that a
        // translated line may suffer.
        const geometry::Line candidate = first && target.isInteger()
                                             ? geometry::Line(*target.asInteger(), geometry::Direction(line.direction()))
                                             : line.translate(-offset);
        if (candidate == line) {
            if (first) return std::nullopt;
            // Rounded back onto the line: nothing to test here.
            step /= 2;
            offset -= step;
            if (std::abs(step) <= accuracy()) break;
            continue;
        }
        const geometry::LineSide targetSide = candidate.sideOf(target);
        if (targetSide != side && targetSide != geometry::LineSide::ON_LINE) {
            // Rounding moved the line past the corner.
            offset -= half;
            step -= half;
            continue;
        }
        const geometry::LineChain chain(std::vector<geometry::Line>{before, candidate, after});
        // Segment k of a chain lies on line k + 1, so segment 0 is the candidate between its two
        // neighbours. A chain that does not keep all three lines counts as blocked.
        const bool free = chain.lineCount() == 3 && canPlaceSegment(chain, 0);
        step /= 2;
        if (free) {
            result = candidate;
            if (first) break;
            offset += step;
        } else {
            offset -= step;
        }
        first = false;
        if (std::abs(step) <= accuracy()) break;
    }
    // Both the old and the new corners are recorded, so that the changed area covers the course
    // given up as well as the one taken.
    if (result && board().changedArea()) {
        markChanged(before.intersectionApprox(*result));
        markChanged(result->intersectionApprox(after));
        markChanged(oldStart);
        markChanged(oldEnd);
    }
    return result;
}

geometry::LineChainPtr BoardTraceTightener::moveFirstMovableLine(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 5) return polyline;
    std::vector<geometry::Line> lines = polyline->lines();
    // At most one line moves per call; the caller's pass loop comes back for the rest.
    for (int i = 2; i <= n - 3; ++i) {
        const std::optional<geometry::Line> moved = moveLine(lines, i);
        if (!moved) continue;
        lines[static_cast<std::size_t>(i)] = *moved;
        // A line shifted all the way to its target corner leaves the neighbour it slid along with
        // no length, and that neighbour is dropped here.
        return removeTinyLines(geometry::LineChain::create(std::move(lines)));
    }
    return polyline;
}

geometry::LineChainPtr BoardTraceTightener::removeTinyLines(const geometry::LineChainPtr& polyline) {
    std::vector<geometry::Line> lines = polyline->lines();
    bool removed = false;
    int i = 1;
    while (i < static_cast<int>(lines.size()) - 1) {
        const int n = static_cast<int>(lines.size());
        bool candidate;
        // Inner lines may go when their corners are less than about 0.95 apart. The first and last
        // segments need exactly equal corners, because dropping them on a mere near match would
        // shift the trace's end.
        if (i != 1 && i != n - 2) {
            const geometry::RealPoint a = lineAt(lines, i - 1).intersectionApprox(lineAt(lines, i));
            const geometry::RealPoint b = lineAt(lines, i).intersectionApprox(lineAt(lines, i + 1));
            candidate = a.distanceSquare(b) < TINY_LINE_DISTANCE_SQUARE;
        } else {
            candidate = lineAt(lines, i - 1).intersection(lineAt(lines, i)) == lineAt(lines, i).intersection(lineAt(lines, i + 1));
        }
        if (candidate) {
            std::vector<geometry::Line> shorter = lines;
            shorter.erase(shorter.begin() + i);
            const geometry::LineChain chain(shorter);
            // Fewer than n - 1 lines means that the chain lost more than line i, for instance
            // because its neighbours do not meet in a corner.
            bool accepted = chain.lineCount() == n - 1;
            if (accepted && !lineAt(lines, i).isOctilinear()) {
                accepted = (i <= 1 || canPlaceSegment(chain, i - 2)) && (i >= n - 2 || canPlaceSegment(chain, i - 1));
            }
            if (accepted) {
                lines = chain.lines();
                removed = true;
                // The index stays, since the next line has moved up into place i.
                continue;
            }
        }
        ++i;
    }
    if (!removed) return polyline;
    return geometry::LineChain::create(std::move(lines));
}

} // namespace marrowick::board
