// Box and octagon operations and the point tests of existing shapes never
// touch the heap; an intersection of line-bounded shapes allocates only its
// result.
#include "AllocationCounter.h"

#include "router/geometry/Circle.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;
using marrowick::geometry::heap::AllocationScope;

TEST(ShapeAllocation, BoxAndOctagonOperations) {
    const std::uint64_t seed = 7;
    SHAPE_SEED(seed);
    Random random(seed);
    // Filled before the scope opens, so that the growth of the vectors is not counted.
    std::vector<AxisBox> boxes;
    std::vector<OctagonBox> octagons;
    for (int i = 0; i < 200; ++i) {
        boxes.push_back(randomBox(random, 1000000));
        octagons.push_back(randomOctagon(random, 1000000));
    }
    // Collects every result so that the optimiser cannot drop the calls being measured; the final
    // check against zero makes the sum observable.
    long sink = 0;
    AllocationScope scope;
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        const AxisBox& a = boxes[i];
        const AxisBox& b = boxes[i + 1];
        sink += a.intersection(b).width() + a.unionWith(b).height() + a.enlarged(2.5).width();
        sink += a.overlaps(b) + a.intersects(b) + a.isContainedIn(b) + a.contains(Point(b.lowerLeft()));
        const OctagonBox& o = octagons[i];
        const OctagonBox& p = octagons[i + 1];
        sink += o.intersection(p).maxX() + o.unionWith(p).minSum() + o.enlarged(3.0).maxDiff();
        sink += o.overlaps(p) + o.isContainedInOctagon(p) + o.contains(Point(a.upperRight()));
        sink += o.intersection(a.toOctagon()).minY() + static_cast<long>(o.area());
        // Cycles through the border line indices 0 to 7 as i grows.
        sink += o.compareBorderLine(p, static_cast<int>(i % 8)) == LineSide::LEFT;
    }
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_NE(sink, 0);
}

TEST(ShapeAllocation, PointTestsOfExistingShapes) {
    const std::uint64_t seed = 8;
    SHAPE_SEED(seed);
    Random random(seed);
    LineBoundedShapePtr shape = randomLineBounded(random, 1000000, 8);
    // Every line is oriented to keep the origin in its closed half-plane, so the shape holds at
    // least the origin. An empty shape could answer the tests below without doing the work to be
    // measured.
    ASSERT_FALSE(shape->isEmpty());
    const Circle circle(IntegerPoint(5, 7), 500000);
    std::vector<Point> points;
    for (int i = 0; i < 500; ++i)
        points.emplace_back(IntegerPoint(uniform(random, -1000000, 1000000), uniform(random, -1000000, 1000000)));
    long sink = 0;
    // Opened after the shape, the circle and the points exist, so only the tests in the loop
    // count. They cover exact points as well as floating ones with a tolerance.
    AllocationScope scope;
    for (const Point& p : points) {
        sink += shape->contains(p) + shape->containsInside(p) + shape->isOutside(p) + shape->borderLineIndexOf(p);
        sink += shape->containsInside(p.toFloat(), 1.0) + (shape->sideOfPoint(p.toFloat(), 0.5) == LineSide::LEFT);
        sink += circle.contains(p) + circle.containsInside(p) + circle.isOnBorder(p);
    }
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_NE(sink, 0);
}

TEST(ShapeAllocation, LineBoundedIntersectionAllocatesOnlyItsResult) {
    const std::uint64_t seed = 9;
    SHAPE_SEED(seed);
    Random random(seed);
    for (int i = 0; i < 50; ++i) {
        LineBoundedShapePtr a = randomLineBounded(random, 1000000, 8);
        LineBoundedShapePtr b = randomLineBounded(random, 1000000, 8);
        const AxisBox box = randomBox(random, 1000000);
        // A new scope per round keeps the random inputs out of the count and applies the limit to
        // this pair alone. Two intersections with at most two allocations each give the limit of
        // 4.
        AllocationScope scope;
        ConvexPolygonShapePtr ab = a->intersection(*b);
        ConvexPolygonShapePtr withBox = a->intersection(box);
        // Per result: the merged line array and the shape.
        EXPECT_LE(scope.allocations(), 4u);
        // Checked after the count is taken; a null result would meet the limit without having
        // built anything.
        EXPECT_FALSE(ab == nullptr || withBox == nullptr);
    }
}
