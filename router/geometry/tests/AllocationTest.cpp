// Predicates and intersections on coordinates within the limit never touch
// the heap.
#include "AllocationCounter.h"

#include "router/geometry/Direction.h"
#include "router/geometry/Line.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/Point.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace marrowick::geometry;
using marrowick::geometry::heap::AllocationScope;

namespace {
// Within a quarter of the limit, so that the grid crossings of octilinear
// lines stay within the limit too (a point beyond it would be reported).
std::int32_t coordinate(std::mt19937_64& rng) {
    const std::int32_t range = CoordinateLimits::LIMIT / 4;
    // The remainder takes 2 * range + 1 values, so both ends are included: a range of 10 would
    // give 0 to 20, shifted to -10 to 10.
    return static_cast<std::int32_t>(rng() % (2 * range + 1)) - range;
}
} // namespace

TEST(Allocation, ExactPredicatesAndIntersectionsWithinTheLimit) {
    const std::uint64_t seed = 51;
    // Prints the seed with a failed expectation.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::vector<Line> lines;
    for (int i = 0; i < 400; ++i) {
        const IntegerPoint a(coordinate(rng), coordinate(rng)), b(coordinate(rng), coordinate(rng));
        lines.emplace_back(a, b);
        // Each round adds three lines through the same point a: one in a random direction, a
        // diagonal (rising for odd i, falling for even i) and a vertical. Neighbours within a
        // round therefore meet at a, while the vertical and the next round's random line generally
        // cross off the grid.
        lines.emplace_back(a, a.translateBy(IntegerVector(1, i % 2 ? 1 : -1)));
        lines.emplace_back(a, a.translateBy(IntegerVector(0, 1)));
    }
    const std::vector<Line>& ls = lines;
    int sink = 0;
    // Starts counting only now, so that the growth of the vector of lines above is left out.
    AllocationScope scope;
    // Slides a window of three neighbouring lines over the 1200, so i runs from 0 to 1197 and
    // windows also span two rounds.
    for (std::size_t i = 0; i + 2 < ls.size(); ++i) {
        const Point p = ls[i].intersection(ls[i + 1]); // exact points included
        sink += static_cast<int>(ls[i + 2].sideOf(p));
        sink += static_cast<int>(p.sideOf(ls[i + 2].a(), ls[i + 1].b()));
        sink += static_cast<int>(ls[i + 2].sideOfIntersection(ls[i], ls[i + 1]));
        sink += ls[i].compareTo(ls[i + 1]);
        sink += ls[i].direction().compareTo(ls[i + 1].direction());
        sink += Direction(ls[i].direction()).compareTo(Direction(ls[i + 2].direction()));
        sink += static_cast<int>(ls[i].sideOf(ls[i + 1].a()));
        sink += static_cast<int>(ls[i].a().differenceBy(ls[i].b()).projectionSign(ls[i + 1].b().differenceBy(ls[i].a())));
        sink += Line::sameLine(ls[i], ls[i + 1]) ? 1 : 0;
        sink += p.compareTo(ls[i].a());
        // The foot of the projection need not be a grid point, so sideOf is tried with such points
        // as well.
        const Point q = ls[i].a().projectionOnLine(ls[i + 1]);
        sink += static_cast<int>(ls[i + 2].sideOf(q));
        const LinePiece piece(ls[i], ls[i + 1], ls[i + 2]);
        // Both pieces use the same three lines in rotated order. The returned collection is
        // created while counting, so its storage must not come from the heap either.
        sink += static_cast<int>(piece.intersection(LinePiece(ls[i + 2], ls[i], ls[i + 1])).size());
    }
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_NE(sink, 12345678); // keeps the work
}
