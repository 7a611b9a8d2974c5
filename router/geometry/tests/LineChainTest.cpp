/*
 * Exercises a path stored as lines rather than points: n lines give n - 1 corners and n - 2
 * segments, corner i being the crossing of lines i and i + 1. The first and last lines only fix
 * the ends, and stand perpendicular to the end segments when the chain is built from two points.
 * The helpers build chains from integer points and read the corners back, so that tests compare
 * the path and not its defining lines. Fixed cases cover normalisation, index ranges, offset
 * shapes and joining; randomised ones check that offset shapes cover the widened path and that
 * split followed by combine restores the corners.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"
#include "router/geometry/tests/PolygonFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace marrowick::geometry;
using marrowick::geometry::fixtures::draw;

namespace {

LineChainPtr chain(std::vector<IntegerPoint> points) {
    return LineChain::create(std::span<const IntegerPoint>(points));
}

std::vector<IntegerPoint> integerCorners(const LineChain& c) {
    std::vector<IntegerPoint> result;
    for (const Point& p : c.corners()) {
        EXPECT_TRUE(p.isInteger()) << p.toString();
        // A corner off the grid has already failed the check above but is still added, rounded, so
        // the list keeps its length and the later entries stay comparable.
        result.push_back(p.isInteger() ? *p.asInteger() : p.toFloat().round());
    }
    return result;
}

// Looks at corners and not at lines, since two chains with different end lines can still be the
// same path.
bool sameCorners(const LineChain& a, const LineChain& b) {
    if (a.cornerCount() != b.cornerCount()) return false;
    for (int i = 0; i < a.cornerCount(); ++i)
        if (!(a.corner(i) == b.corner(i))) return false;
    return true;
}

// A chain of octilinear steps without reversals.
std::vector<IntegerPoint> randomOctilinearPoints(Random& random, int segments) {
    // Unit steps in counter-clockwise order, so adding 1 to the heading turns left by 45 degrees.
    static const IntegerVector steps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    std::vector<IntegerPoint> points{{0, 0}};
    int heading = static_cast<int>(random.below(8));
    for (int i = 0; i < segments; ++i) {
        // Turn by at most 90 degrees either way, never straight on.
        int turn = static_cast<int>(random.below(4));
        // The draws 0, 1, 2, 3 map to turns of -2, -1, 1, 2. Going straight on would make
        // neighbouring lines parallel, and normalising drops one of those. Adding 8 keeps the
        // value non-negative before the remainder: heading 0 and draw 0 give (0 - 2 + 8) % 8 = 6,
        // south.
        heading = (heading + (turn < 2 ? turn - 2 : turn - 1) + 8) % 8;
        std::int32_t length = draw(random, 1, 60);
        IntegerVector s = steps[heading];
        points.emplace_back(points.back().x + s.x * length, points.back().y + s.y * length);
    }
    return points;
}

std::vector<IntegerPoint> randomPoints(Random& random, int segments) {
    std::vector<IntegerPoint> points;
    // The loop includes its upper bound because a chain has one more point than it has segments.
    for (int i = 0; i <= segments; ++i) points.emplace_back(draw(random, -500, 500), draw(random, -500, 500));
    return points;
}

// Distance from q to the segment a-b.
double segmentDistance(const RealPoint& q, const RealPoint& a, const RealPoint& b) {
    RealPoint ab = b.difference(a);
    // Projects q onto the line through a and b, with t = 0 at a and t = 1 at b. The points must
    // differ, since their squared distance is the divisor.
    double t = ((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / ab.lengthSquare();
    // Beyond either end the nearest point is the end itself.
    t = std::clamp(t, 0.0, 1.0);
    return q.distance(RealPoint(a.x + t * ab.x, a.y + t * ab.y));
}

} // namespace

TEST(LineChain, ChainFromTwoPoints) {
    LineChainPtr c = chain({{0, 0}, {10, 0}});
    EXPECT_EQ(c->lineCount(), 3);
    EXPECT_EQ(c->cornerCount(), 2);
    EXPECT_EQ(c->segmentCount(), 1);
    EXPECT_EQ(integerCorners(*c), (std::vector<IntegerPoint>{{0, 0}, {10, 0}}));
    EXPECT_TRUE(c->line(0).isPerpendicular(c->line(1)));
    EXPECT_TRUE(c->line(2).isPerpendicular(c->line(1)));
    EXPECT_TRUE(c->isOrthogonal());

    LineChainPtr same = LineChain::create(IntegerPoint(0, 0), IntegerPoint(10, 0));
    EXPECT_TRUE(sameCorners(*c, *same));
    EXPECT_TRUE(LineChain::create(IntegerPoint(3, 3), IntegerPoint(3, 3))->isEmpty());
    DiagnosticsCapture capture;
    EXPECT_TRUE(chain({{3, 3}, {3, 3}})->isEmpty());
    EXPECT_TRUE(chain({})->isEmpty());
}

TEST(LineChain, NormalisingConstructorCases) {
    // Collinear points: the second of two parallel lines drops.
    LineChainPtr straight = LineChain::create(std::vector<Line>{
        Line(0, 0, 0, 1), Line(0, 0, 5, 0), Line(5, 0, 10, 0), Line(10, 0, 10, 1)});
    EXPECT_EQ(straight->lineCount(), 3);
    EXPECT_EQ(integerCorners(*straight), (std::vector<IntegerPoint>{{0, 0}, {10, 0}}));

    // An inner line given backwards is turned round; the corners stay.
    LineChainPtr bent = LineChain::create(std::vector<Line>{
        Line(0, 0, 0, 1), Line(10, 0, 0, 0), Line(10, 0, 10, 10), Line(0, 10, 1, 10)});
    EXPECT_EQ(integerCorners(*bent), (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(bent->line(1).a(), IntegerPoint(0, 0));
    EXPECT_EQ(bent->line(1).b(), IntegerPoint(10, 0));

    // Zero-length segments, where the lines on both sides are the same line.
    const Line y0(0, 0, 1, 0), x5(5, 0, 5, 1), d(0, 0, 1, 1), x9(9, 0, 9, 1), y9(0, 9, 1, 9);
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<IntegerPoint> corners;
    };
    // In the first case y0 meets d at (0, 0) and d meets the second y0 there too, a segment of
    // length zero. Dropping d would merge both y0 lines and lose that corner, so the first y0 goes
    // and d becomes the end line. Inside the chain, d and one y0 drop, and the path no longer runs
    // from (5, 0) back to (0, 0). At the end, x9 meets y0 twice at (9, 0), so the last line goes.
    const Case cases[] = {
        {"at the start", {y0, d, y0, x5, y9}, {{0, 0}, {5, 0}, {5, 9}}},
        {"inside", {x5.opposite(), y0, d, y0, x9, y9}, {{5, 0}, {9, 0}, {9, 9}}},
        {"at the end", {x5, y0, x9, y0}, {{5, 0}, {9, 0}}},
    };
    for (const Case& c : cases) {
        LineChainPtr result = LineChain::create(c.lines);
        EXPECT_EQ(integerCorners(*result), c.corners) << c.name;
    }
    // Two lines cross in a single corner, which makes no segment.
    EXPECT_TRUE(LineChain::create(std::vector<Line>{y0, x5})->isEmpty());
}

TEST(LineChain, CornersAndIndexClamping) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    DiagnosticsCapture capture;
    EXPECT_EQ(c->corner(-1), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(c->corner(9), Point(IntegerPoint(20, 10)));
    EXPECT_EQ(c->floatCorner(9), RealPoint(20, 10));
    // One line each for the two corner calls and the floatCorner call.
    EXPECT_EQ(capture.count(), 3u);
    EXPECT_EQ(c->firstCorner(), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(c->lastCorner(), Point(IntegerPoint(20, 10)));
    EXPECT_EQ(c->boundingBox(), AxisBox(0, 0, 20, 10));
    // Both corner indexes are included: corners 1 to 3 span (10, 0) to (20, 10). In the next check
    // -4 acts as 0.
    EXPECT_EQ(c->boundingBox(1, 3), AxisBox(10, 0, 20, 10));
    EXPECT_EQ(c->boundingBox(-4, 1), AxisBox(0, 0, 10, 0));
    EXPECT_EQ(c->boundingOctagon(0, 1), OctagonBox(0, 0, 10, 0, 0, 10, 0, 10));
    EXPECT_FALSE(c->isPoint());
    // A corner off the grid stays exact.
    LineChainPtr offGrid = LineChain::create(std::vector<Line>{Line(0, 0, 0, 1), Line(0, 0, 2, 1),
                                                                 Line(0, 1, 1, 0), Line(0, 0, 1, 1)});
    EXPECT_TRUE(offGrid->corner(1).isExact());
    // y = x/2 and x + y = 1 cross at (2/3, 1/3).
    EXPECT_NEAR(offGrid->floatCorner(1).x, 2.0 / 3.0, 1e-12);
}

TEST(LineChain, LengthNearestPointDistance) {
    LineChainPtr straight = chain({{3, 4}, {6, 8}});
    EXPECT_DOUBLE_EQ(straight->lengthApprox(), 5.0);
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_DOUBLE_EQ(c->lengthApprox(), 20.0);
    EXPECT_DOUBLE_EQ(c->lengthApprox(1, 1), 0.0);
    EXPECT_EQ(c->nearestPoint(RealPoint(5, 3)), RealPoint(5, 0));
    // The foot on x = 10 would be at y = 20, past the end, so the last corner is nearest.
    EXPECT_EQ(c->nearestPoint(RealPoint(15, 20)), RealPoint(10, 10));
    EXPECT_EQ(c->nearestPoint(RealPoint(-5, -5)), RealPoint(0, 0));
    EXPECT_DOUBLE_EQ(c->distance(RealPoint(12, 5)), 2.0);
    EXPECT_TRUE(c->contains(Point(IntegerPoint(10, 4))));
    EXPECT_FALSE(c->contains(Point(IntegerPoint(11, 4))));
    // On the line x = 10, but one unit beyond the last corner.
    EXPECT_FALSE(c->contains(Point(IntegerPoint(10, 11))));
}

TEST(LineChain, OffsetShapeRanges) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    ASSERT_EQ(c->lineCount(), 5);
    // The bounds are line indexes, and shapes are given for the lines strictly between them: 1 and
    // 4 give 4 - 1 - 1 = 2 shapes, 2 and 3 give none. Bounds out of range are pulled to 0 and 4,
    // which yields all 3.
    EXPECT_EQ(c->offsetShapes(2, -5, 100).size(), 3u);
    EXPECT_EQ(c->offsetShapes(2).size(), 3u);
    EXPECT_TRUE(c->offsetShapes(2, 2, 3).empty());
    EXPECT_EQ(c->offsetShapes(2, 1, 4).size(), 2u);
    DiagnosticsCapture capture;
    // Unlike the range bounds, a single segment index is not clamped: with segments 0 to 2, both
    // -1 and 3 yield null and one diagnostic line each.
    EXPECT_EQ(c->offsetShape(2, -1), nullptr);
    EXPECT_EQ(c->offsetShape(2, 3), nullptr);
    EXPECT_EQ(capture.count(), 2u);
    ASSERT_NE(c->offsetShape(2, 2), nullptr);
}

TEST(LineChain, OffsetShapesOfSimpleSegments) {
    // Octilinear segments widen to octagons: the box of the segment plus the
    // half width, its corners cut at 45 degrees by the clip to the
    // segment's own octagon.
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    auto shapes = c->offsetShapes(2);
    ASSERT_EQ(shapes.size(), 2u);
    const auto* first = dynamic_cast<const OctagonBox*>(shapes[0].get());
    ASSERT_NE(first, nullptr);
    // The box is the segment (0, 0)-(10, 0) grown by 2. Along it x - y and x + y both run from 0
    // to 10; they widen by 2 * sqrt(2) = 2.83, rounded up to 3, to give -3 to 13. The box corner
    // (12, 2) has x + y = 14 and is cut off.
    EXPECT_EQ(*first, OctagonBox(-2, -2, 12, 2, -3, 13, -3, 13));
    const auto* second = dynamic_cast<const OctagonBox*>(shapes[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->boundingBox(), AxisBox(8, -2, 12, 12));

    LineChainPtr diagonal = chain({{0, 0}, {10, 10}, {20, 10}});
    auto octagonal = diagonal->offsetShapes(3);
    ASSERT_EQ(octagonal.size(), 2u);
    EXPECT_NE(dynamic_cast<const OctagonBox*>(octagonal[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const OctagonBox*>(octagonal[1].get()), nullptr);
}

TEST(LineChain, OffsetShapesCoverTheWidenedChain) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        // Random points may repeat or lie in line, so the lines pass through the normalising
        // constructor once more.
        LineChainPtr c = LineChain::create(std::vector<Line>(
            chain(seed % 2 ? randomOctilinearPoints(random, 8) : randomPoints(random, 6))->lines()));
        const int w = draw(random, 1, 12);
        auto shapes = c->offsetShapes(w);
        // A mismatch has to stop the test here, because the loop addresses shapes by segment
        // index.
        ASSERT_EQ(static_cast<int>(shapes.size()), c->segmentCount());
        for (int s = 0; s < c->segmentCount(); ++s) {
            const ConvexPolygonShape& shape = *shapes[static_cast<std::size_t>(s)];
            RealPoint a = c->floatCorner(s), b = c->floatCorner(s + 1);
            if (c->isOctilinear()) {
                EXPECT_TRUE(shape.isOctilinear());
            }
            // Every point well within the half width of the segment is covered.
            for (int k = 0; k < 60; ++k) {
                double t = random.nextDouble();
                // Takes a point along the segment and moves it by up to w in x and in y; those
                // that end up too far away are skipped next.
                RealPoint q(a.x + t * (b.x - a.x) + (random.nextDouble() * 2 - 1) * w,
                            a.y + t * (b.y - a.y) + (random.nextDouble() * 2 - 1) * w);
                // The margin of 1.5 leaves room for rounding the point to the grid, which moves it
                // by up to 0.71, and for rounding in the shape. With w = 1 the limit is -0.5 and
                // every point is skipped, so coverage is tested from w = 2 on.
                if (segmentDistance(q, a, b) > w - 1.5) continue;
                EXPECT_TRUE(shape.contains(Point(q.round()))) << "segment " << s << " point " << q.toString();
            }
            // Nothing lies farther than the rounded width (times the
            // diagonal factor at cut corners) from the segment.
            for (const RealPoint& corner : shape.floatCorners())
                EXPECT_LE(segmentDistance(corner, a, b), (w + 1.0) * 1.5) << "segment " << s;
        }
    }
}

TEST(LineChain, SplitAndCombine) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    // A cut through corner 0 on the first segment splits nothing off.
    EXPECT_FALSE(c->split(Line(0, 0, 0, 1), 1).has_value());
    EXPECT_FALSE(c->split(Line(0, 10, 1, 10), 2).has_value()) << "cut through the last corner";
    {
        DiagnosticsCapture capture;
        EXPECT_FALSE(c->split(Line(5, 0, 5, 1), 0).has_value());
        EXPECT_FALSE(c->split(Line(5, 0, 5, 1), 3).has_value());
        EXPECT_EQ(capture.count(), 2u);
    }
    EXPECT_FALSE(c->split(Line(0, 5, 1, 5), 1).has_value()) << "parallel to the segment";

    auto parts = c->split(Line(5, 0, 5, 1), 1);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(integerCorners(*(*parts)[0]), (std::vector<IntegerPoint>{{0, 0}, {5, 0}}));
    EXPECT_EQ(integerCorners(*(*parts)[1]), (std::vector<IntegerPoint>{{5, 0}, {10, 0}, {10, 10}}));
    // Both parts run along y = 0 at the shared corner (5, 0), so that corner vanishes on joining
    // and the three original ones remain.
    LineChainPtr joined = (*parts)[0]->combine(*(*parts)[1]);
    EXPECT_TRUE(sameCorners(*joined, *c));

    // No common end corner: the chain itself.
    LineChainPtr apart = chain({{50, 50}, {60, 50}});
    EXPECT_EQ(c->combine(*apart), c);
    EXPECT_EQ(c->combine(nullptr), c);
    // Joined end to start: n + m - 2 lines.
    LineChainPtr next = chain({{10, 10}, {20, 15}, {30, 15}});
    LineChainPtr combined = c->combine(*next);
    // Each chain gives up its end line at the joint: 4 + 4 - 2 = 6 lines, hence 5 corners.
    EXPECT_EQ(combined->lineCount(), c->lineCount() + next->lineCount() - 2);
    EXPECT_EQ(integerCorners(*combined),
              (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 10}, {20, 15}, {30, 15}}));
    // The other joint cases keep this chain's direction.
    EXPECT_TRUE(sameCorners(*c->combine(*next->reverse()), *combined));
    // Here next starts where c ends, so c is put in front. In the check after it two ends meet,
    // and c is run backwards to follow the reversed next.
    EXPECT_EQ(integerCorners(*next->combine(*c)),
              (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 10}, {20, 15}, {30, 15}}));
    EXPECT_EQ(integerCorners(*next->reverse()->combine(*c)),
              (std::vector<IntegerPoint>{{30, 15}, {20, 15}, {10, 10}, {10, 0}, {0, 0}}));
}

TEST(LineChain, SplitThenCombineGivesTheChainBack) {
    int splits = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        LineChainPtr c = chain(seed % 2 ? randomOctilinearPoints(random, 6) : randomPoints(random, 5));
        if (c->isEmpty()) continue;
        // Leaves out the two end lines; the segment on line i runs from corner i - 1 to corner i.
        int i = draw(random, 1, c->lineCount() - 2);
        RealPoint a = c->floatCorner(i - 1), b = c->floatCorner(i);
        // Every seventh seed aims the cut at the segment's first corner, the edge case for
        // splitting.
        double t = seed % 7 == 0 ? 0.0 : random.nextDouble();
        IntegerPoint p = RealPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)).round();
        IntegerVector along = c->line(i).b().differenceBy(c->line(i).a());
        // Turns the line's vector (dx, dy) to (-dy, dx), so the cut is perpendicular and crosses
        // the line even when rounding has moved p off it.
        Line cut(p, IntegerPoint(p.x - along.y, p.y + along.x));
        auto parts = c->split(cut, i);
        // Having nothing to split off is a valid answer, as for a cut through the chain's first
        // corner.
        if (!parts) continue;
        ++splits;
        LineChainPtr joined = (*parts)[0]->combine(*(*parts)[1]);
        ASSERT_TRUE(sameCorners(*joined, *c)) << "line " << i << " cut at " << p.toString();
    }
    // Guards against passing by skipping: 28 of the 200 seeds are multiples of 7, which leaves 172
    // with a random cut.
    EXPECT_GT(splits, 150);
}

TEST(LineChain, TruncateAndRemoveLines) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    LineChainPtr shorter = c->truncate(c->lineCount(), 4.0);
    EXPECT_EQ(integerCorners(*shorter), (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 4}}));
    EXPECT_TRUE(shorter->line(3).isPerpendicular(shorter->line(2)));
    // Shortened to nothing: the last segment goes.
    LineChainPtr cut = c->truncate(c->lineCount(), 0.0);
    EXPECT_EQ(integerCorners(*cut), (std::vector<IntegerPoint>{{0, 0}, {10, 0}}));

    EXPECT_EQ(c->removeLines(-1, 1), c);
    EXPECT_EQ(c->removeLines(2, 1), c);
    EXPECT_EQ(c->removeLines(0, 4), c);
    // Without line 3 the end line runs parallel to line 2 and drops too.
    LineChainPtr fewer = chain({{0, 0}, {10, 0}, {10, 10}, {20, 10}})->removeLines(3, 3);
    EXPECT_EQ(integerCorners(*fewer), (std::vector<IntegerPoint>{{0, 0}, {10, 0}}));
    LineChainPtr trimmed = chain({{0, 0}, {10, 0}, {10, 10}, {20, 10}})->removeLines(4, 4);
    EXPECT_EQ(integerCorners(*trimmed), (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(LineChain, Transformations) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    // Rotating by 0 or moving by a zero vector hands back the same object instead of a copy.
    EXPECT_EQ(c->rotateApprox(0.0, RealPoint(5, 5)), c);
    EXPECT_EQ(c->translateBy(Vector(IntegerVector(0, 0))), c);
    EXPECT_EQ(integerCorners(*c->translateBy(Vector(IntegerVector(1, 2)))),
              (std::vector<IntegerPoint>{{1, 2}, {11, 2}, {11, 12}}));
    EXPECT_EQ(integerCorners(*c->reverse()), (std::vector<IntegerPoint>{{10, 10}, {10, 0}, {0, 0}}));
    EXPECT_TRUE(sameCorners(*c->reverse()->reverse(), *c));
    EXPECT_EQ(integerCorners(*c->mirrorAtXAxis(Point(IntegerPoint(0, 0)))),
              (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, -10}}));
    EXPECT_EQ(integerCorners(*c->mirrorAtYAxis(Point(IntegerPoint(0, 0)))),
              (std::vector<IntegerPoint>{{0, 0}, {-10, 0}, {-10, 10}}));
    // One counter-clockwise quarter turn maps (x, y) to (-y, x): (10, 0) goes to (0, 10) and (10,
    // 10) to (-10, 10).
    EXPECT_EQ(integerCorners(*c->turn90Degree(1, Point(IntegerPoint(0, 0)))),
              (std::vector<IntegerPoint>{{0, 0}, {0, 10}, {-10, 10}}));
    EXPECT_EQ(integerCorners(*c->rotateApprox(3.141592653589793, RealPoint(0, 0))),
              (std::vector<IntegerPoint>{{0, 0}, {-10, 0}, {-10, -10}}));
    // A chain held on the stack still answers with a shared chain.
    LineChain local(IntegerPoint(0, 0), IntegerPoint(5, 0));
    EXPECT_TRUE(sameCorners(*local.translateBy(Vector(IntegerVector(0, 0))), local));
}

TEST(LineChain, PerpendicularAndSegmentBox) {
    LineChainPtr c = chain({{0, 0}, {10, 0}, {10, 10}});
    // Both feet are 6 away, (4, 0) on the first segment and (10, 6) on the second; the earlier
    // segment wins the tie.
    auto foot = c->perpendicularFrom(IntegerPoint(4, 6));
    ASSERT_TRUE(foot.has_value());
    EXPECT_EQ(foot->endPoint(), Point(IntegerPoint(4, 0)));
    // The foot on y = 0 would be (13, 0), past the corner at x = 10, so just the second segment
    // qualifies.
    auto beside = c->perpendicularFrom(IntegerPoint(13, 7));
    ASSERT_TRUE(beside.has_value());
    EXPECT_EQ(beside->endPoint(), Point(IntegerPoint(10, 7)));
    // The feet (-5, 0) and (10, -5) both miss their segments, so there is no perpendicular,
    // although nearestPoint still answers (0, 0) here.
    EXPECT_FALSE(c->perpendicularFrom(IntegerPoint(-5, -5)).has_value());
    // Half width 2 and segment 1, counted from 0: the box of (10, 0)-(10, 10) grown by 2 on each
    // side.
    EXPECT_EQ(c->segmentBox(2, 1), AxisBox(8, -2, 12, 12));
}
