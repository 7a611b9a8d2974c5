/*
 * Checks that both bounding schemes wrap shapes of several classes in the tight axis box or
 * octagon. A scheme returns a general shape pointer, so two helpers downcast it and record a
 * failure when the type is wrong. The schemes are shared instances bound to references once, and
 * the tests only query them.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OctilinearBoundingScheme.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/SimplePolygonShape.h"

#include <gtest/gtest.h>

using namespace marrowick::geometry;

namespace {

const OrthogonalBoundingScheme& orthogonal = OrthogonalBoundingScheme::instance();
const OctilinearBoundingScheme& octilinear = OctilinearBoundingScheme::instance();

// A wrong type is recorded as a failure but still yields the empty box, so the caller's comparison
// runs on instead of dereferencing null.
AxisBox boxOf(const FixedSlopeShapePtr& shape) {
    const auto* box = dynamic_cast<const AxisBox*>(shape.get());
    EXPECT_NE(box, nullptr) << "expected an axis box";
    return box ? *box : AxisBox::EMPTY;
}

OctagonBox octagonOf(const FixedSlopeShapePtr& shape) {
    const auto* octagon = dynamic_cast<const OctagonBox*>(shape.get());
    EXPECT_NE(octagon, nullptr) << "expected an octagon";
    return octagon ? *octagon : OctagonBox::EMPTY;
}

} // namespace

TEST(BoundingScheme, BoxesAndOctagonsOfTheirOwnKindAreReturnedThemselves) {
    auto box = std::make_shared<const AxisBox>(0, 0, 2, 2);
    auto octagon = std::make_shared<const OctagonBox>(0, 0, 4, 4, -2, 2, 1, 7);
    // Addresses are compared, not values, so an equal copy would fail here.
    EXPECT_EQ(orthogonal.boundsOf(*box).get(), box.get());
    EXPECT_EQ(octilinear.boundsOf(*octagon).get(), octagon.get());
    EXPECT_EQ(&orthogonal.self(), &orthogonal);
    EXPECT_EQ(&octilinear.self(), &octilinear);
    EXPECT_EQ(orthogonal.boundCount(), 4);
    EXPECT_EQ(octilinear.boundCount(), 8);
}

TEST(BoundingScheme, BoundsOfEveryShapeClass) {
    const AxisBox box(0, 0, 2, 2);
    // Over this box x - y runs from -2 to 2 and x + y from 0 to 4, which gives the last four
    // bounds.
    EXPECT_EQ(octagonOf(octilinear.boundsOf(box)), OctagonBox(0, 0, 2, 2, -2, 2, 0, 4));
    const OctagonBox octagon(0, 0, 4, 4, -2, 2, 1, 7);
    EXPECT_EQ(boxOf(orthogonal.boundsOf(octagon)), AxisBox(0, 0, 4, 4));

    const Circle circle(IntegerPoint(5, 5), 3);
    EXPECT_EQ(boxOf(orthogonal.boundsOf(circle)), circle.boundingBox());
    EXPECT_EQ(octagonOf(octilinear.boundsOf(circle)), circle.boundingOctagon());

    // An L shape with its notch at the upper right. The box fills the notch, so its corner (10,
    // 10) lies outside the polygon.
    std::vector<IntegerPoint> corners{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    SimplePolygonShapePtr polygon = SimplePolygonShape::fromPolygon(std::span<const IntegerPoint>(corners));
    EXPECT_EQ(boxOf(orthogonal.boundsOf(*polygon)), AxisBox(0, 0, 10, 10));
    EXPECT_EQ(octagonOf(octilinear.boundsOf(*polygon)), polygon->boundingOctagon());

    // The side from (3, 7) to (0, 0) is neither axis-parallel nor diagonal, so no box or octagon
    // can stand for this triangle.
    ConvexPolygonShapePtr triangle = ConvexPolygonShape::fromCorners({Point(IntegerPoint(0, 0)),
                                                                       Point(IntegerPoint(10, 0)),
                                                                       Point(IntegerPoint(3, 7))});
    const auto* lineBounded = dynamic_cast<const LineBoundedShape*>(triangle.get());
    ASSERT_NE(lineBounded, nullptr);
    EXPECT_EQ(boxOf(orthogonal.boundsOf(*lineBounded)), AxisBox(0, 0, 10, 7));
    EXPECT_EQ(octagonOf(octilinear.boundsOf(*lineBounded)), lineBounded->boundingOctagon());
}
