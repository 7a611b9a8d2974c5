#include "router/routing/FreeAngleFunnel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marrowick::routing {
namespace {

using geometry::RealLine;
using geometry::RealPoint;

TEST(FreeAngleFunnel, PassCornerKeepsTheCircleOrIsNone) {
    const struct {
        std::string name;
        RealPoint a, b, e;
        bool left;
        double r;
        bool corner;
    } cases[] = {
        {"end on the left of the way", {-10000, 0}, {10000, 0}, {0, 500}, true, 1000, true},
        {"end on the right of the way", {-10000, 0}, {10000, 0}, {0, -500}, false, 1000, true},
        {"a bend of the way", {-10000, 0}, {0, -10000}, {-1000, -1000}, false, 1000, true},
        {"start inside the circle", {-10000, 0}, {10000, 0}, {-9500, 0}, true, 1000, false},
        // From a free-angle route on interf_u: the start lies just outside the
        // circle, and the tangents met 4 mm behind it, a spike the board
        // could not insert.
        {"start all but on the circle", {1479750, -1047760}, {1479520, -1058960}, {1476480, -1049110}, true, 3273,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RealPoint> corner = passCorner(c.a, c.b, c.e, c.left, c.r);
        ASSERT_EQ(corner.has_value(), c.corner) << (corner ? corner->toString() : std::string());
        if (!corner) continue;
        // Both legs touch the circle and keep out of it, and the corner lies
        // between the ends along the way.
        EXPECT_NEAR(RealLine(c.a, *corner).segmentDistance(c.e), c.r, 1e-6 * c.r);
        EXPECT_NEAR(RealLine(*corner, c.b).segmentDistance(c.e), c.r, 1e-6 * c.r);
        EXPECT_GT(c.a.scalarProduct(*corner, c.b), 0.0);
        EXPECT_GT(c.b.scalarProduct(*corner, c.a), 0.0);
        // On the side the end is passed: the end left of a -> corner for left.
        EXPECT_EQ(c.e.sideOf(c.a, *corner), c.left ? geometry::LineSide::LEFT : geometry::LineSide::RIGHT);
    }
}

} // namespace
} // namespace marrowick::routing
