/*
 * Shortens a right-angled trace by repeated passes of three steps: flip the first L-step, drop
 * line pairs, move one line. Each step works on the chain the one before it left. A candidate is
 * taken over only after insideClip and canPlaceSegment accept its new corner and segments. In a
 * chain, corner i is the crossing of lines i and i+1, so n lines make n-2 segments.
 */
#include "router/board/OrthogonalTightener.h"

#include "router/board/RouterBoard.h"

namespace marrowick::board {

OrthogonalTightener::OrthogonalTightener(RouterBoard& board, const TightenOptions& options)
    : BoardTraceTightener(board, options) {}

geometry::LineChainPtr OrthogonalTightener::tightenPolyline(const geometry::LineChainPtr& polyline) {
    geometry::LineChainPtr current = polyline;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        // A stop between passes still returns a complete chain, the result of the last finished
        // pass.
        if (isStopRequested()) return current;
        geometry::LineChainPtr next = keepClip(current, cutStartCorner(current));
        next = keepClip(next, removeLinePairs(next));
        next = keepClip(next, moveFirstMovableLine(next));
        // Compares pointers, not lines: a step that changes nothing has to hand back the very
        // chain it was given, or the passes run on to MAX_PASSES.
        if (next == current) return current;
        current = next;
    }
    return current;
}

geometry::LineChainPtr OrthogonalTightener::cutStartCorner(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 5) return polyline;
    const std::vector<geometry::Line>& lines = polyline->lines();
    // The first corner after the start and the one after it disappear.
    if (!insideClip(polyline->floatCorner(1)) || !insideClip(polyline->floatCorner(2))) return polyline;
    // Swapping the first two lines keeps the start corner, their crossing, and lines[2] drops out.
    // Lines x=0, y=0, x=5, y=3, x=9 give the corners (0,0), (5,0), (5,3), (9,3); flipped they give
    // (0,0), (0,3), (9,3).
    const geometry::LineChain flipped(std::vector<geometry::Line>{lines[1], lines[0], lines[3], lines[4]});
    if (flipped.lineCount() != 4) return polyline;
    const geometry::RealPoint middle = flipped.floatCorner(1);
    if (!insideClip(middle)) return polyline;
    if (!canPlaceSegment(flipped, 0) || !canPlaceSegment(flipped, 1)) return polyline;
    std::vector<geometry::Line> result;
    result.reserve(lines.size() - 1);
    result.push_back(lines[1]);
    result.push_back(lines[0]);
    result.insert(result.end(), lines.begin() + 3, lines.end());
    markChanged(middle);
    markChanged(polyline->floatCorner(1));
    markChanged(polyline->floatCorner(2));
    return geometry::LineChain::create(std::move(result));
}

geometry::LineChainPtr OrthogonalTightener::removeLinePairs(const geometry::LineChainPtr& polyline) {
    const int n = polyline->lineCount();
    if (n < 5) return polyline;
    const std::vector<geometry::Line>& lines = polyline->lines();
    const auto line = [&lines](int k) -> const geometry::Line& { return lines[static_cast<std::size_t>(k)]; };
    std::vector<geometry::Line> out{lines[0], lines[1]};
    bool removed = false;
    bool removedAtEnd = false;
    // The first input line not yet taken over or dropped.
    int next = 2;
    // At the top of the loop next equals k-3, the first line of the pair under test.
    int k = 5;
    while (k <= n) {
        // The pair k-3, k-2 takes the corners k-4 .. k-2 with it (at the
        // end the end point stays).
        bool pairRemoved = false;
        if (insideClip(polyline->floatCorner(k - 4)) && insideClip(polyline->floatCorner(k - 3)) &&
            (k == n || insideClip(polyline->floatCorner(k - 2)))) {
            // At the end the last two lines swap roles, so their crossing, the end point, stays
            // where it is.
            const geometry::Line& third = k < n ? line(k - 1) : line(n - 1);
            const geometry::Line& fourth = k < n ? line(k) : line(n - 2);
            const geometry::LineChain test(
                std::vector<geometry::Line>{out[out.size() - 2], out[out.size() - 1], third, fourth});
            if (test.lineCount() == 4 && insideClip(test.floatCorner(1)) && canPlaceSegment(test, 0) &&
                canPlaceSegment(test, 1)) {
                markChanged(test.floatCorner(1));
                markChanged(polyline->floatCorner(k - 3));
                removed = true;
                pairRemoved = true;
                if (k == n) {
                    removedAtEnd = true;
                    break;
                }
                next = k - 1;
                k += 2;
            }
        }
        if (!pairRemoved) {
            out.push_back(line(k - 3));
            next = k - 2;
            ++k;
        }
    }
    if (!removed) return polyline;
    if (removedAtEnd) {
        out.push_back(line(n - 1));
        out.push_back(line(n - 2));
    } else {
        // The loop ends with k = n+1 and next = n-2, so this copies the last two lines.
        for (int j = next; j < n; ++j) out.push_back(line(j));
    }
    return geometry::LineChain::create(std::move(out));
}

} // namespace marrowick::board
