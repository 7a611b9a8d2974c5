/*
 * Shortens a trace's path, held as a chain of lines whose neighbours meet in corners, by moving,
 * replacing, dropping or inserting lines. tightenPolyline sends the chain through its steps in a
 * fixed order and repeats them until a pass changes nothing. The steps defined here build a new
 * list of lines, compute floating corners from neighbouring lines, and take a change once
 * canPlaceSegment has accepted the segment it affects. A step with nothing to change returns the
 * pointer it was given. Indices follow one scheme: line i runs from corner i - 1 to corner i and
 * carries segment i - 1.
 */
#include "router/board/FreeAngleTightener.h"

#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/SignValue.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

// Caps the rounds of one search for a line's new place. The bisections end by themselves once
// their step is down to accuracy(), but rounds spent on half-unit corrections for rounding do not
// halve the step, so they need a bound.
constexpr int MAX_FREE_ANGLE_SEARCH_STEPS = 200;
// A straightened corner may move the corners next to it this far, squared.
constexpr double STRAIGHTEN_REACH_SQUARE = 100.0;
// A straightening must shorten the path by more than this.
constexpr double STRAIGHTEN_MIN_GAIN = 1.5;
// Corners this close to a line count as lying on it.
constexpr double ON_LINE_DISTANCE = 0.001;
// Lines whose angle has a cosine above this make no corner worth cutting.
constexpr double STRAIGHT_COSINE = 0.999;

// Corner i: the meeting point of lines i and i+1.
geometry::RealPoint cornerAt(const std::vector<geometry::Line>& lines, int i) {
    // Valid for i from 0 to the line count less 2. Parallel neighbours have no meeting point, so
    // code that changes lines must watch for them.
    return lineAt(lines, i).intersectionApprox(lineAt(lines, i + 1));
}

int count(const std::vector<geometry::Line>& lines) { return static_cast<int>(lines.size()); }

// The line parallel to line through point, or line itself when the point
// lies on it.
geometry::Line parallelThrough(const geometry::Line& line, const geometry::RealPoint& point) {
    // Translating by the negated signed distance of a point brings the line onto that point. The
    // searches below use the same sign rule.
    return line.translate(-line.signedDistance(point));
}

// The board joins a new end to the trace it continues only at a grid point,
// where it splits that trace; at any angle the junction step may land off the
// grid and part the junction, so the end then stays where it is.
geometry::LineChainPtr joinableOrNull(const geometry::LineChainPtr& polyline, bool atStart) {
    if (!polyline) return polyline;
    return (atStart ? polyline->firstCorner() : polyline->lastCorner()).isInteger() ? polyline : nullptr;
}

} // namespace

FreeAngleTightener::FreeAngleTightener(RouterBoard& board, const TightenOptions& options)
    : BoardTraceTightener(board, options) {}

geometry::LineChainPtr FreeAngleTightener::tightenPolyline(const geometry::LineChainPtr& polyline) {
    geometry::LineChainPtr current = polyline;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        // A stop request takes effect between passes, so the result is the chain of the last
        // complete pass.
        if (isStopRequested()) return current;
        geometry::LineChainPtr next = keepClip(current, removeTinyLines(current));
        next = keepClip(next, moveLinesOntoCorners(next));
        next = keepClip(next, skipLines(next));
        next = keepClip(next, straightenCorners(next));
        next = keepClip(next, moveFirstMovableLine(next));
        next = keepClip(next, chamferCorners(next));
        // This compares pointers, not geometry. A step that returned an equal but newly built
        // chain would keep the loop running up to MAX_PASSES.
        if (next == current) return current;
        current = next;
    }
    return current;
}

// The junction's result must pass two tests, first a grid corner at the joined end, then placeable
// segments. Failing either gives null.
geometry::LineChainPtr FreeAngleTightener::improveEnd(const PathTrace& trace) {
    return clearOrNull(*trace.getPolyline(), joinableOrNull(improveAtJunction(trace, false, true), false));
}

geometry::LineChainPtr FreeAngleTightener::improveStart(const PathTrace& trace) {
    return clearOrNull(*trace.getPolyline(), joinableOrNull(improveAtJunction(trace, true, true), true));
}

geometry::LineChainPtr FreeAngleTightener::clearOrNull(const geometry::LineChain& before,
                                                       const geometry::LineChainPtr& after) const {
    if (!after) return after;
    const int oldCount = before.cornerCount();
    const int newCount = after->cornerCount();
    const int shorter = std::min(oldCount, newCount);
    // Equal corners at the front count into head, equal ones at the back into tail, and the bound
    // shorter - head keeps a corner from counting in both. With five corners before and after and
    // just corner 2 changed, head and tail are both 2, so segments 1 and 2 are tested, the two
    // that touch corner 2.
    int head = 0;
    while (head < shorter && before.corner(head) == after->corner(head)) ++head;
    int tail = 0;
    while (tail < shorter - head && before.corner(oldCount - 1 - tail) == after->corner(newCount - 1 - tail)) ++tail;
    // Segments with both corners kept stand where they stood.
    const int last = std::min(newCount - 2, newCount - 1 - tail);
    for (int segment = std::max(head - 1, 0); segment <= last; ++segment)
        if (!canPlaceSegment(*after, segment)) return nullptr;
    return after;
}

// ---- detours

geometry::LineChainPtr FreeAngleTightener::moveLinesOntoCorners(const geometry::LineChainPtr& polyline) {
    // With five lines i could only be 2, where neither neighbour can be dropped: crossing a needs
    // i >= 3 and crossing b needs i < 5 - 3.
    if (polyline->lineCount() < 6) return polyline;
    std::vector<geometry::Line> lines = polyline->lines();
    bool changed = false;
    int i = 2;
    while (i < count(lines) - 2) {
        // a and b are the far ends of the two neighbours of line i. When both lie on the same side
        // of it, the path makes a detour, and moving the line towards the nearer one shortens it.
        const geometry::RealPoint a = cornerAt(lines, i - 2);
        const geometry::RealPoint b = cornerAt(lines, i + 1);
        const geometry::Line& line = lineAt(lines, i);
        const double dA = line.signedDistance(a);
        const double dB = line.signedDistance(b);
        double d = std::abs(dA) <= std::abs(dB) ? dA : dB;
        if (!insideClip(a) || !insideClip(b) || geometry::signValueOf(dA) != geometry::signValueOf(dB) || d == 0.0) {
            ++i;
            continue;
        }
        const geometry::LineSide side = line.sideOf(a);
        geometry::Line moved = line.translate(-d);
        // Rounding may leave the line short of both corners.
        for (int guard = 0; guard < MAX_FREE_ANGLE_SEARCH_STEPS && moved.sideOf(a) == side && moved.sideOf(b) == side; ++guard) {
            // Half a unit further in the direction of d each round, until the line touches or
            // passes at least one corner.
            d += geometry::signOf(d) * 0.5;
            moved = line.translate(-d);
        }
        const bool crossedA = moved.sideOf(a) != side;
        const bool crossedB = moved.sideOf(b) != side;
        bool possible = crossedA || crossedB;
        // Reaching a makes line i - 1 useless, so line i must now meet line i - 2. That works only
        // while the start of line i - 2, corner i - 3, is still on the old side; otherwise the
        // meeting point would lie beyond that segment. Line i + 2 and corner i + 2 are the mirror
        // case for b.
        if (crossedA) possible = possible && i >= 3 && moved.sideOf(cornerAt(lines, i - 3)) == side;
        if (crossedB) possible = possible && i < count(lines) - 3 && moved.sideOf(cornerAt(lines, i + 2)) == side;
        if (possible) {
            std::vector<geometry::Line> next = lines;
            next[static_cast<std::size_t>(i)] = moved;
            // The higher index goes first, so that i - 1 still names the right line. Erasing line
            // i - 1 then shifts the moved line down by one, which movedIndex allows for.
            if (crossedB) next.erase(next.begin() + i + 1);
            if (crossedA) next.erase(next.begin() + i - 1);
            const int movedIndex = crossedA ? i - 1 : i;
            const geometry::LineChain chain(next);
            if (chain.lineCount() == count(next) && canPlaceSegment(chain, movedIndex - 1)) {
                markChanged(a);
                markChanged(b);
                lines = chain.lines();
                changed = true;
                // i stays, because the list has become shorter and another line now stands at or
                // next to this index. Each success removes a line, so the loop ends.
                continue;
            }
        }
        ++i;
    }
    if (!changed) return polyline;
    return geometry::LineChain::create(std::move(lines));
}

geometry::LineChainPtr FreeAngleTightener::skipLines(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 5) return polyline;
    const std::vector<geometry::Line>& lines = polyline->lines();
    const auto corner = [&polyline](int i) { return polyline->floatCorner(i); };
    const auto without = [&lines](int from, int to) {
        std::vector<geometry::Line> rest(lines.begin(), lines.begin() + from);
        rest.insert(rest.end(), lines.begin() + to + 1, lines.end());
        return geometry::LineChain::create(std::move(rest));
    };
    // For k = 0 the later line is tested for crossing the segment on line i; for k = 1 line i is
    // tested for crossing the segment on the later line. A crossing shows as the two ends of that
    // segment lying on different sides.
    for (int i = 1; i <= n - 4; ++i) {
        for (int k = 0; k <= 1; ++k) {
            const geometry::RealPoint p = k == 0 ? corner(i) : corner(i + 1);
            const geometry::RealPoint q = k == 0 ? corner(i - 1) : corner(i + 2);
            const geometry::Line& crossing = k == 0 ? lineAt(lines, i + 2) : lineAt(lines, i);
            if (!insideClip(p) || !insideClip(q)) continue;
            // The crossed segment gets shorter, while the crossing line may have to reach further,
            // so its segment is the one to test. For k = 0 that line has index i + 1 after the
            // removal, hence segment i; for k = 1 it is line i, hence segment i - 1.
            const int testSegment = k == 0 ? i : i - 1;
            if (crossing.sideOf(p) != crossing.sideOf(q)) {
                // Lines i and i+2 meet directly.
                const geometry::LineChainPtr candidate = without(i + 1, i + 1);
                if (candidate->lineCount() == n - 1 && keepsCornersOutsideClip(*polyline, *candidate) &&
                    canPlaceSegment(*candidate, testSegment)) {
                    markChanged(p);
                    markChanged(q);
                    // The first skip ends the search, since the indices belong to the old chain.
                    // Further skips are left to the next pass.
                    return candidate;
                }
            }
            if (i >= n - 4) break;
            const geometry::RealPoint r = k == 0 ? corner(i + 1) : corner(i + 3);
            if (!insideClip(r)) continue;
            const geometry::Line& separator = k == 0 ? lineAt(lines, i + 3) : lineAt(lines, i);
            const geometry::RealPoint s1 = k == 0 ? corner(i) : corner(i + 2);
            const geometry::RealPoint s2 = k == 0 ? corner(i - 1) : corner(i + 3);
            if (separator.sideOf(s1) == separator.sideOf(s2)) continue;
            // Lines i and i+3 meet directly.
            const geometry::LineChainPtr candidate = without(i + 1, i + 2);
            if (candidate->lineCount() == n - 2 && keepsCornersOutsideClip(*polyline, *candidate) &&
                canPlaceSegment(*candidate, testSegment)) {
                markChanged(p);
                markChanged(q);
                markChanged(r);
                return candidate;
            }
        }
    }
    return polyline;
}

// ---- straightening

geometry::LineChainPtr FreeAngleTightener::straightenCorners(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 4) return polyline;
    const std::vector<geometry::Line>& in = polyline->lines();
    const geometry::Point firstCorner = polyline->firstCorner();
    const geometry::Point lastCorner = polyline->lastCorner();
    std::vector<geometry::Line> out{in[0], in[1]};
    bool accepted = false;
    // out holds the finished lines and its last line is still open. Each step looks at the path
    // from a over x to b and tries to replace both its lines by one straight line. After a success
    // that line is the open one, so the next step can straighten again from it.
    for (int j = 0; j <= n - 4; ++j) {
        const int last = count(out) - 1;
        const bool lastStep = j == n - 4;
        const geometry::Line& next = lineAt(in, j + 2);
        const geometry::RealPoint a = lineAt(out, last - 1).intersectionApprox(lineAt(out, last));
        const geometry::RealPoint x = lineAt(out, last).intersectionApprox(next);
        const geometry::RealPoint b = polyline->floatCorner(j + 2);
        bool done = false;
        const geometry::IntegerPoint ra = a.round();
        const geometry::IntegerPoint rb = b.round();
        // An end line is rebuilt through the end corner, which needs integer coordinates; this
        // condition keeps asInteger from being used on an end off the grid. Equal rounded points
        // would define no line.
        if (insideClip(a) && insideClip(b) && insideClip(x) && !(ra == rb) && (last > 1 || firstCorner.isInteger()) &&
            (!lastStep || lastCorner.isInteger())) {
            const geometry::Line straight(ra, rb);
            const geometry::IntegerDirection across = straight.direction().turn45Degree(2);
            // At an end of the trace a line at a right angle to the new one, through the old end
            // corner, takes the place of the closing line, so the end itself does not move.
            const geometry::Line predecessor = last == 1 ? geometry::Line(*firstCorner.asInteger(), geometry::Direction(across))
                                                         : lineAt(out, last - 1);
            const geometry::Line successor = lastStep ? geometry::Line(*lastCorner.asInteger(), geometry::Direction(across))
                                                      : lineAt(in, j + 3);
            const geometry::Point startCorner = predecessor.intersection(straight);
            const geometry::Point endCorner = straight.intersection(successor);
            // The straight line runs through rounded points, so it meets its neighbours slightly
            // off a and b. At a shallow angle that small shift can grow large; more than 10 units
            // is refused.
            bool fits = startCorner.toFloat().distanceSquare(a) <= STRAIGHTEN_REACH_SQUARE &&
                        endCorner.toFloat().distanceSquare(b) <= STRAIGHTEN_REACH_SQUARE;
            // Near ends off the grid the new corners must stay on the side
            // the old ones were on.
            if (fits && j == 1 && !firstCorner.isInteger())
                fits = lineAt(out, 0).sideOf(startCorner) == lineAt(in, 0).sideOf(polyline->corner(1));
            if (fits && j == n - 5 && !lastCorner.isInteger())
                fits = lineAt(in, n - 1).sideOf(endCorner) == lineAt(in, n - 1).sideOf(polyline->corner(n - 3));
            if (fits) {
                const geometry::LineChain chain(std::vector<geometry::Line>{predecessor, straight, successor});
                // For a = (0, 0), x = (10, 0) and b = (10, 10) the old way is 20 long and the new
                // one about 14.1, so with the 1.5 added it still passes.
                const double oldLength = a.distance(x) + x.distance(b);
                fits = chain.lineCount() == 3 && chain.lengthApprox() + STRAIGHTEN_MIN_GAIN < oldLength &&
                       canPlaceSegment(chain, 0);
            }
            if (fits) {
                out[static_cast<std::size_t>(last)] = straight;
                if (last == 1) out[0] = predecessor;
                if (lastStep) out.push_back(successor);
                markChanged(a);
                markChanged(b);
                accepted = true;
                done = true;
            }
        }
        if (!done) {
            out.push_back(next);
            if (lastStep) out.push_back(lineAt(in, j + 3));
        }
        // A line parallel to its predecessor gives no corner; the next one
        // takes its place.
        const int end = count(out) - 1;
        if (!lastStep && end >= 2 && lineAt(out, end).isParallel(lineAt(out, end - 1))) out.pop_back();
    }
    if (!accepted) return polyline;
    // If the accepted lines give an empty chain, the old path is kept.
    const geometry::LineChainPtr chain = geometry::LineChain::create(std::move(out));
    return chain->isEmpty() ? polyline : chain;
}

// ---- line moves

std::optional<geometry::Line> FreeAngleTightener::moveLine(std::vector<geometry::Line>& lines, int k) {
    const int n = count(lines);
    // The move needs lines k to k + 4, since the outer corners k and k + 3 are made with the first
    // and last of them.
    if (k < 0 || n - k < 5) return std::nullopt;
    if (!insideClip(cornerAt(lines, k + 1)) || !insideClip(cornerAt(lines, k + 2))) return std::nullopt;
    const geometry::Line moving = lineAt(lines, k + 2);

    // The outer corners, past corners that lie on the line.
    int earlier = k;
    while (std::abs(moving.signedDistance(cornerAt(lines, earlier))) < ON_LINE_DISTANCE)
        if (--earlier < 0) return std::nullopt;
    int later = k + 3;
    while (std::abs(moving.signedDistance(cornerAt(lines, later))) < ON_LINE_DISTANCE)
        if (++later > n - 2) return std::nullopt;
    const geometry::RealPoint a = cornerAt(lines, earlier);
    const geometry::RealPoint b = cornerAt(lines, later);
    const double dA = moving.signedDistance(a);
    const double dB = moving.signedDistance(b);
    if (geometry::signValueOf(dA) != geometry::signValueOf(dB)) return std::nullopt;
    const bool nearA = std::abs(dA) < std::abs(dB);
    const geometry::RealPoint target = nearA ? a : b;
    const double d = nearA ? dA : dB;
    const geometry::LineSide side = moving.sideOf(target);
    const double half = geometry::signOf(d) * 0.5;

    // A bisection for the largest offset that can be placed: x is the offset tried, step the last
    // change and full the whole way to the target. For d = 8 it tries 8; if blocked, 4; if that is
    // free, 6; if that is blocked, 5, and so on. result keeps the last free trial.
    double x = d;
    double step = d;
    double full = d;
    bool first = true;
    std::optional<geometry::Line> result;
    std::vector<geometry::Line> resultLines;
    std::vector<geometry::Line> work;
    for (int guard = 0; guard < MAX_FREE_ANGLE_SEARCH_STEPS; ++guard) {
        geometry::Line trial = moving.translate(-x);
        const geometry::LineSide targetSide = trial.sideOf(target);
        if (targetSide != side && targetSide != geometry::LineSide::ON_LINE) {
            // Rounding took the line past the target. x and full shrink together, so x == full
            // still recognises the whole way.
            x -= half;
            step -= half;
            full -= half;
            continue;
        }
        if (first && std::abs(x) <= 1.0 && trial == moving) {
            // The offset rounded away: try the parallel through the corner.
            const geometry::IntegerPoint rounded = target.round();
            // The rounded corner may not be further from the real one than the line was to travel.
            if (geometry::RealPoint(rounded).distance(target) > std::abs(x)) return std::nullopt;
            trial = geometry::Line(rounded, geometry::Direction(moving.direction()));
            if (trial == moving) return std::nullopt;
        }
        bool free = false;
        if (!(trial == moving)) {
            work = lines;
            work[static_cast<std::size_t>(k + 2)] = trial;
            // The lines between the trial and the outer corners follow it.
            if (earlier < k) {
                const geometry::RealPoint meet = trial.intersectionApprox(lineAt(lines, earlier + 1));
                for (int j = earlier + 2; j <= k + 1; ++j)
                    work[static_cast<std::size_t>(j)] = parallelThrough(lineAt(lines, j), meet);
            }
            if (later > k + 3) {
                const geometry::RealPoint meet = trial.intersectionApprox(lineAt(lines, later));
                for (int j = k + 3; j < later; ++j)
                    work[static_cast<std::size_t>(j)] = parallelThrough(lineAt(lines, j), meet);
            }
            const geometry::LineChain chain(work);
            free = chain.lineCount() == n && canPlaceSegment(chain, k + 1);
        }
        step /= 2;
        if (free) {
            result = trial;
            resultLines = work;
            if (x == full) break;
            x += step;
        } else {
            x -= step;
        }
        first = false;
        if (std::abs(step) <= accuracy()) break;
    }
    if (!result) return std::nullopt;
    markChanged(cornerAt(resultLines, k));
    markChanged(cornerAt(resultLines, k + 3));
    // The caller puts the moved line itself in place.
    resultLines[static_cast<std::size_t>(k + 2)] = lineAt(lines, k + 2);
    lines = std::move(resultLines);
    return result;
}

geometry::LineChainPtr FreeAngleTightener::moveFirstMovableLine(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 5) return polyline;
    std::vector<geometry::Line> lines = polyline->lines();
    bool moved = false;
    for (int k = 0; k <= n - 5; ++k) {
        // Despite the name, the loop goes on after a success, and later lines are moved against
        // the neighbours already changed.
        const std::optional<geometry::Line> line = moveLine(lines, k);
        if (!line) continue;
        lines[static_cast<std::size_t>(k + 2)] = *line;
        moved = true;
        // A line now parallel to a neighbour has no corner with it, so the corners the next round
        // would compute could not be relied on.
        if (line->isParallel(lineAt(lines, k + 1)) || line->isParallel(lineAt(lines, k + 3))) break;
    }
    if (!moved) return polyline;
    const geometry::LineChainPtr chain = geometry::LineChain::create(std::move(lines));
    return chain->isEmpty() ? polyline : chain;
}

// ---- chamfers

geometry::LineChainPtr FreeAngleTightener::chamferCorners(const geometry::LineChainPtr& polyline) {
    if (polyline->lineCount() < 4) return polyline;
    std::vector<geometry::Line> lines = polyline->lines();
    bool inserted = false;
    int i = 0;
    while (i < count(lines) - 3) {
        const std::optional<geometry::Line> cut = chamferCorner(i, lines);
        if (cut) {
            lines.insert(lines.begin() + i + 2, *cut);
            inserted = true;
            // The cut turns one corner into two, and both are passed over. After a cut at i = 0, i
            // is 2 and the next corner looked at is 3, which was corner 2 before; without this the
            // fresh corners would be cut again at once.
            i += 2;
            continue;
        }
        ++i;
    }
    if (!inserted) return polyline;
    const geometry::LineChainPtr chain = geometry::LineChain::create(std::move(lines));
    return chain->isEmpty() ? polyline : chain;
}

std::optional<geometry::Line> FreeAngleTightener::chamferCorner(int i, const std::vector<geometry::Line>& lines) {
    const int n = count(lines);
    if (i < 0 || n - i < 4) return std::nullopt;
    const geometry::Line& before = lineAt(lines, i + 1);
    const geometry::Line& after = lineAt(lines, i + 2);
    const geometry::RealPoint corner = cornerAt(lines, i + 1);
    if (!insideClip(corner)) return std::nullopt;
    // A cosine of 0.999 is a turn of about 2.6 degrees.
    if (before.cosAngle(after) > STRAIGHT_COSINE) return std::nullopt;
    const geometry::IntegerDirection direction = before.direction().bisector(geometry::Direction(after.direction()));
    if (direction.isNull()) return std::nullopt;
    // The cut starts on the corner and is pushed inwards to the nearer neighbouring corner. With p
    // = (0, 0), the corner at (10, 0) and q = (10, 30), the cut runs at 45 degrees and p is
    // nearer, about 7.1 away. The full move leads from p straight to (10, 10) and shortens the
    // path from 40 to about 34.1.
    const geometry::Line cut(corner.round(), geometry::Direction(direction));
    const geometry::RealPoint p = cornerAt(lines, i);
    const geometry::RealPoint q = cornerAt(lines, i + 2);
    const double dP = cut.signedDistance(p);
    const double dQ = cut.signedDistance(q);
    if (geometry::signOf(dP) != geometry::signOf(dQ)) return std::nullopt;
    const bool nearP = std::abs(dP) <= std::abs(dQ);
    const geometry::RealPoint nearest = nearP ? p : q;
    const double d = nearP ? dP : dQ;
    if (std::abs(d) < 1.0 || std::abs(d) <= accuracy()) return std::nullopt;
    const geometry::LineSide side = cut.sideOf(nearest);
    const double half = geometry::signOf(d) * 0.5;

    double x = d;
    double step = d;
    double full = d;
    std::optional<geometry::Line> result;
    std::vector<geometry::Line> work = lines;
    // Opens a slot for the cut between the two lines; each trial overwrites it. The same bisection
    // as in moveLine follows.
    work.insert(work.begin() + i + 2, cut);
    for (int guard = 0; guard < MAX_FREE_ANGLE_SEARCH_STEPS; ++guard) {
        const geometry::Line trial = cut.translate(-x);
        const geometry::LineSide nearSide = trial.sideOf(nearest);
        if (nearSide != side && nearSide != geometry::LineSide::ON_LINE) {
            x -= half;
            step -= half;
            full -= half;
            continue;
        }
        work[static_cast<std::size_t>(i + 2)] = trial;
        const geometry::LineChain chain(work);
        const bool free = chain.lineCount() == n + 1 && canPlaceSegment(chain, i + 1);
        step /= 2;
        if (free) {
            result = trial;
            if (x == full) break;
            x += step;
        } else {
            x -= step;
        }
        if (std::abs(step) <= accuracy()) break;
    }
    if (result) {
        markChanged(p);
        markChanged(q);
    }
    return result;
}

} // namespace marrowick::board
