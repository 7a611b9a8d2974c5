/*
 * Simplifies a trace's path in two forms: swapCornerPairs works on integer corner points, the
 * chamfer methods on the list of lines whose intersections are the corners. tightenPolyline runs
 * both and then the inherited line move, each step starting from the result of the one before. For
 * a corner, chamferCorner is tried first and chamferCornerAtIntegerPoint second; both only choose
 * a cut line and a starting offset and leave the fitting against the board to searchChamfer.
 */
#include "router/board/DiagonalTightener.h"

#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/SignValue.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

// Bounds the loop in searchChamfer, where half-unit retreats and bisection steps count alike.
constexpr int MAX_DIAGONAL_SEARCH_STEPS = 200;

// The direction halfway between the two lines' directions (their sum); null
// for opposite lines.
geometry::IntegerDirection cutDirection(const geometry::Line& first, const geometry::Line& second) {
    const geometry::IntegerDirection a = first.direction();
    const geometry::IntegerDirection b = second.direction();
    // The 64-bit sum cannot overflow. Directions (1,0) and (0,1) give (1,1); (1,0) and (-1,1), a
    // turn by 135 degrees, give (0,1), not the exact bisector but still octilinear.
    const std::int64_t x = static_cast<std::int64_t>(a.x) + b.x;
    const std::int64_t y = static_cast<std::int64_t>(a.y) + b.y;
    if (x == 0 && y == 0) return {};
    return geometry::IntegerVector(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)).toDirection();
}

} // namespace

DiagonalTightener::DiagonalTightener(RouterBoard& board, const TightenOptions& options)
    : BoardTraceTightener(board, options) {}

geometry::LineChainPtr DiagonalTightener::tightenPolyline(const geometry::LineChainPtr& polyline) {
    geometry::LineChainPtr current = polyline;
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        // A stop is noticed only between passes, so the chain returned is the result of the last
        // complete pass.
        if (isStopRequested()) return current;
        geometry::LineChainPtr next = keepClip(current, swapCornerPairs(current));
        next = keepClip(next, chamferCorners(next));
        next = keepClip(next, moveFirstMovableLine(next));
        // This compares pointers, not geometry. swapCornerPairs and chamferCorners hand back the
        // pointer they were given when they change nothing, and must go on doing so, or the loop
        // would run all its passes.
        if (next == current) return current;
        current = next;
    }
    return current;
}

geometry::LineChainPtr DiagonalTightener::improveEnd(const PathTrace& trace) {
    return improveAtJunction(trace, false, false);
}

geometry::LineChainPtr DiagonalTightener::improveStart(const PathTrace& trace) {
    return improveAtJunction(trace, true, false);
}

// ---- corner pairs

geometry::LineChainPtr DiagonalTightener::swapCornerPairs(const geometry::LineChainPtr& polyline) {
    // A chain of n lines has n - 1 corners, so a window of four corners needs at least five lines.
    if (polyline->lineCount() <= 4) return polyline;
    const std::vector<geometry::Point>& exact = polyline->corners();
    std::vector<geometry::IntegerPoint> corners;
    corners.reserve(exact.size());
    for (const geometry::Point& corner : exact) {
        const geometry::IntegerPoint* point = corner.asInteger();
        // One corner off the grid leaves the whole chain unswapped, since the parallelogram is
        // computed in integers.
        if (!point) return polyline;
        corners.push_back(*point);
    }
    std::vector<bool> inside(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) inside[i] = insideClip(geometry::RealPoint(corners[i]));

    // The one-segment piece from a to b is free (nothing to test when empty).
    const auto pieceFree = [this](geometry::IntegerPoint a, geometry::IntegerPoint b) {
        if (a == b) return true;
        const geometry::LineChain piece(a, b);
        return piece.lineCount() == 3 && canPlaceSegment(piece, 0);
    };

    const std::size_t m = corners.size();
    std::vector<geometry::IntegerPoint> result;
    result.reserve(m);
    bool swapped = false;
    std::size_t i = 0;
    while (i + 3 < m) {
        const geometry::IntegerPoint c0 = corners[i], c1 = corners[i + 1], c2 = corners[i + 2], c3 = corners[i + 3];
        // There is no turn at c1 to remove, so the window slides on by one corner.
        if (c1.sideOf(c0, c2) == geometry::LineSide::ON_LINE) {
            result.push_back(c0);
            ++i;
            continue;
        }
        std::optional<geometry::IntegerPoint> replacement;
        // Example: (0,0), (10,0), (20,10), (30,10) gives q = (20,0). It lies on the line c0-c1, so
        // c1 stops being a corner and the path becomes (0,0), (20,0), (30,10). Only c1-q and q-c3
        // are tested, as c0-c1 is already part of the trace. q equals c3 only when c1 and c2
        // coincide.
        if (inside[i + 1] && inside[i + 2] && inside[i + 3]) {
            // c1 -> q runs like c2 -> c3, q -> c3 like c1 -> c2.
            const geometry::IntegerPoint q = c1.translateBy(c3.difference(c2));
            if (q == c3 || (q.sideOf(c0, c1) == geometry::LineSide::ON_LINE && pieceFree(c1, q) && pieceFree(q, c3)))
                replacement = q;
        }
        // The other side of the same parallelogram: in the example q = (10,10), which lies on the
        // line c2-c3, so that c2 disappears instead.
        if (!replacement && inside[i] && inside[i + 1] && inside[i + 2]) {
            const geometry::IntegerPoint q = c0.translateBy(c2.difference(c1));
            if (q == c0 || (q.sideOf(c2, c3) == geometry::LineSide::ON_LINE && pieceFree(c0, q) && pieceFree(q, c2)))
                replacement = q;
        }
        if (replacement) {
            markChanged(geometry::RealPoint(c1));
            markChanged(geometry::RealPoint(c2));
            markChanged(geometry::RealPoint(*replacement));
            result.push_back(c0);
            result.push_back(*replacement);
            swapped = true;
            // c3 is not pushed here: it opens the next window, or the loop after this one copies
            // it.
            i += 3;
            continue;
        }
        result.push_back(c0);
        ++i;
    }
    if (!swapped) return polyline;
    for (; i < m; ++i) result.push_back(corners[i]);
    const geometry::LineChainPtr chain = geometry::LineChain::create(std::span<const geometry::IntegerPoint>(result));
    return chain->isEmpty() ? polyline : chain;
}

// ---- chamfers

geometry::LineChainPtr DiagonalTightener::chamferCorners(const geometry::LineChainPtr& polyline) {
    geometry::LineChainPtr current = polyline;
    // A further pass is needed because one cut may leave a sharp corner: (1,0) to (-1,1) is cut by
    // (0,1), and the turn from (1,0) to (0,1) is still 90 degrees.
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        std::vector<geometry::Line> lines = current->lines();
        if (lines.size() < 4) break;
        bool inserted = false;
        int i = 1;
        // Corner i needs the lines i - 1 to i + 2, so the two end corners of the chain are left
        // out.
        while (i <= static_cast<int>(lines.size()) - 3) {
            const geometry::IntegerDirection d1 = lineAt(lines, i).direction();
            const geometry::IntegerDirection d2 = lineAt(lines, i + 1).direction();
            // Only turns by 90 degrees or more are cut.
            if (d1.isOctilinear() && d2.isOctilinear() && d1.projectionSign(d2) != geometry::SignValue::POSITIVE) {
                std::optional<geometry::Line> cut = chamferCorner(i, lines);
                if (!cut) cut = chamferCornerAtIntegerPoint(i, lines);
                if (cut) {
                    lines.insert(lines.begin() + i + 1, *cut);
                    inserted = true;
                    // Skips both corners of the new cut. The next corner then has the cut as its
                    // preceding line, so its room is measured from the cut's end.
                    i += 2;
                    continue;
                }
            }
            ++i;
        }
        if (!inserted) break;
        const geometry::LineChainPtr next = geometry::LineChain::create(std::move(lines));
        if (next->isEmpty()) break;
        current = next;
    }
    return current;
}

std::optional<geometry::Line> DiagonalTightener::chamferCorner(int i, const std::vector<geometry::Line>& lines) {
    const int n = static_cast<int>(lines.size());
    if (i < 1 || i + 2 >= n) return std::nullopt;
    const geometry::RealPoint p0 = lineAt(lines, i - 1).intersectionApprox(lineAt(lines, i));
    const geometry::RealPoint p1 = lineAt(lines, i).intersectionApprox(lineAt(lines, i + 1));
    const geometry::RealPoint p2 = lineAt(lines, i + 1).intersectionApprox(lineAt(lines, i + 2));
    if (!insideClip(p1)) return std::nullopt;
    const geometry::IntegerDirection direction = cutDirection(lineAt(lines, i), lineAt(lines, i + 1));
    if (direction.isNull()) return std::nullopt;
    const geometry::Line cut(p1.round(), geometry::Direction(direction));
    const double dA = cut.signedDistance(p0);
    const double dB = cut.signedDistance(p2);
    if (dA == 0.0 || dB == 0.0 || geometry::signOf(dA) != geometry::signOf(dB)) return std::nullopt;
    const double nearest = std::min(std::abs(dA), std::abs(dB));
    if (nearest < 1.0) return std::nullopt;
    // The cut may go to one unit short of the nearer neighbour. Example: corners (0,0), (100,0),
    // (100,40) lie at distances 70.7, 0 and 28.3 from the cut through the middle one, so the
    // search starts at 27.3.
    const double offset = geometry::signOf(dA) * std::max(1.0, nearest - 1.0);
    return searchChamfer(i, lines, cut, offset);
}

std::optional<geometry::Line> DiagonalTightener::integerChamferPoint(int i,
                                                                    const std::vector<geometry::Line>& lines) const {
    const int n = static_cast<int>(lines.size());
    if (i < 1 || i + 2 >= n) return std::nullopt;
    const geometry::IntegerDirection direction = cutDirection(lineAt(lines, i), lineAt(lines, i + 1));
    if (direction.isNull()) return std::nullopt;
    // The side tests use these exact points; the floating copy serves only to pick the grid points
    // and compare distances.
    const geometry::Point corner = lineAt(lines, i).intersection(lineAt(lines, i + 1));
    const geometry::Point inner = lineAt(lines, i - 1).intersection(lineAt(lines, i));
    const geometry::RealPoint at = corner.toFloat();
    const auto x0 = static_cast<std::int32_t>(std::floor(at.x));
    const auto y0 = static_cast<std::int32_t>(std::floor(at.y));
    // Of the grid points around the corner, the nearest whose cut does not
    // cut into the corner: the corner lies on it or beyond it, away from the
    // trace's inner side.
    std::optional<geometry::Line> best;
    double bestDistance = 0.0;
    for (int dx = 0; dx <= 1; ++dx) {
        for (int dy = 0; dy <= 1; ++dy) {
            const geometry::IntegerPoint grid(x0 + dx, y0 + dy);
            const geometry::Line cut(grid, geometry::Direction(direction));
            const geometry::LineSide innerSide = cut.sideOf(inner);
            const geometry::LineSide cornerSide = cut.sideOf(corner);
            if (innerSide == geometry::LineSide::ON_LINE || cornerSide == innerSide) continue;
            const double distance = geometry::RealPoint(grid).distanceSquare(at);
            // The strict comparison keeps the first of equally near points: around (10.5, 4.5) all
            // four are equally far, and the first usable one wins.
            if (!best || distance < bestDistance) {
                best = cut;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Unlike chamferCorner, this puts the starting cut through the exact corner when that is an
// integer point, and otherwise through a grid point from integerChamferPoint.
std::optional<geometry::Line> DiagonalTightener::chamferCornerAtIntegerPoint(int i,
                                                                            const std::vector<geometry::Line>& lines) {
    const int n = static_cast<int>(lines.size());
    if (i < 1 || i + 2 >= n) return std::nullopt;
    const geometry::Point corner = lineAt(lines, i).intersection(lineAt(lines, i + 1));
    if (!insideClip(corner.toFloat())) return std::nullopt;
    std::optional<geometry::Line> cut;
    if (const geometry::IntegerPoint* point = corner.asInteger()) {
        const geometry::IntegerDirection direction = cutDirection(lineAt(lines, i), lineAt(lines, i + 1));
        if (direction.isNull()) return std::nullopt;
        cut = geometry::Line(*point, geometry::Direction(direction));
    } else {
        cut = integerChamferPoint(i, lines);
    }
    if (!cut) return std::nullopt;
    const geometry::RealPoint p0 = lineAt(lines, i - 1).intersectionApprox(lineAt(lines, i));
    const geometry::RealPoint p2 = lineAt(lines, i + 1).intersectionApprox(lineAt(lines, i + 2));
    const double dA = cut->signedDistance(p0);
    const double dB = cut->signedDistance(p2);
    if (geometry::signOf(dA) != geometry::signOf(dB)) return std::nullopt;
    // The first term keeps the cut small compared with the trace: a half width of 100 allows 41.4
    // and starts the search at 40.4, while a half width of 2 gives 0.83 and no cut. A neighbour
    // lying on the cut line is turned away either by the sign test or by this limit.
    const double limit =
        std::min({(geometry::CoordinateLimits::SQRT2 - 1.0) * halfWidth(), std::abs(dA), std::abs(dB)});
    if (limit < 0.99) return std::nullopt;
    const double offset = geometry::signOf(dA) * std::max(1.0, limit - 1.0);
    return searchChamfer(i, lines, *cut, offset);
}

// The full offset is tried first and accepted at once if free. Otherwise the step halves each
// time: from 40 blocked to 20, free there, on to 30, blocked there, back to 25, until the step is
// within accuracy().
std::optional<geometry::Line> DiagonalTightener::searchChamfer(int i, const std::vector<geometry::Line>& lines,
                                                               const geometry::Line& cut, double offset) {
    const geometry::Line& before = lineAt(lines, i);
    const geometry::Line& after = lineAt(lines, i + 1);
    // The corners next to the cut corner must stay on the side they start on.
    const geometry::RealPoint p0 = lineAt(lines, i - 1).intersectionApprox(before);
    const geometry::RealPoint p2 = after.intersectionApprox(lineAt(lines, i + 2));
    const geometry::LineSide side = cut.sideOf(p0);
    const double half = geometry::signOf(offset) * 0.5;
    double x = offset;
    double step = offset;
    bool first = true;
    std::optional<geometry::Line> result;
    for (int guard = 0; guard < MAX_DIAGONAL_SEARCH_STEPS; ++guard) {
        const geometry::Line candidate = cut.translate(-x);
        const bool passed = (candidate.sideOf(p0) != side && candidate.sideOf(p0) != geometry::LineSide::ON_LINE) ||
                            (candidate.sideOf(p2) != side && candidate.sideOf(p2) != geometry::LineSide::ON_LINE);
        // Beyond a neighbouring corner the adjoining segment would run backwards, so such a cut is
        // not even tested. While the first probe is pending, x and step shrink together and stay
        // equal, so the bisection starts properly from the reduced offset.
        if (passed) {
            x -= half;
            step -= half;
            if (std::abs(x) < 0.5) break;
            continue;
        }
        bool free = false;
        // A candidate equal to the unmoved cut would cut nothing off and counts as blocked.
        if (!(candidate == cut)) {
            const geometry::LineChain chain(std::vector<geometry::Line>{before, candidate, after});
            free = chain.lineCount() == 3 && canPlaceSegment(chain, 0);
        }
        step /= 2;
        if (free) {
            result = candidate;
            if (first) break;
            x += step;
        } else {
            x -= step;
        }
        first = false;
        if (std::abs(step) <= accuracy()) break;
    }
    // Only a successful search reports changes, at the two corners that replace the old one.
    if (result) {
        markChanged(before.intersectionApprox(*result));
        markChanged(result->intersectionApprox(after));
    }
    return result;
}

} // namespace marrowick::board
