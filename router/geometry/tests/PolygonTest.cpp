/*
 * Checks how Polygon normalises its corners, how it computes the winding number and reverses, and
 * which cut CornerClassifier finds at a reflex corner. Hand-picked cases sit in tables, and
 * normalisation is also compared over seeded random corner lists with a slow implementation that
 * restarts after every change. The winding cases also count diagnostics, so a wrong warning fails
 * as much as a wrong number.
 */
#include "router/geometry/CornerClassifier.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Polygon.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

namespace {

std::vector<Point> points(std::initializer_list<IntegerPoint> list) { return {list.begin(), list.end()}; }

Polygon polygonOf(std::initializer_list<IntegerPoint> list) {
    std::vector<Point> p = points(list);
    return Polygon(std::span<const Point>(p));
}

// The normalisation as its rules read: drop repeated corners, start over;
// drop the first middle corner of a collinear triple, start over.
std::vector<Point> literalNormalisation(std::vector<Point> c) {
    // Returns only after a pass that changes nothing. For (0,0), (10,0), (5,0), (5,5) the first
    // triple is collinear, so (10,0) goes; the rest has no collinear triple and stays. The last
    // and first corners are never compared, so a closed list keeps its closing corner.
    for (;;) {
        bool removed = false;
        for (std::size_t i = 1; i < c.size();) {
            if (c[i] == c[i - 1]) {
                c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            } else {
                ++i;
            }
        }
        if (removed) continue;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge value on an empty
        // list.
        for (std::size_t i = 1; i + 1 < c.size(); ++i) {
            if (c[i].sideOf(c[i - 1], c[i + 1]) == LineSide::ON_LINE) {
                c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
        if (!removed) return c;
    }
}

} // namespace

TEST(Polygon, Normalisation) {
    struct Case {
        const char* name;
        std::vector<Point> given;
        std::vector<Point> normalised;
    };
    const Case cases[] = {
        {"repeated and collinear corners", points({{0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 10}}),
         points({{0, 0}, {10, 0}, {10, 10}})},
        {"square stays", points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), points({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"spike folds back", points({{0, 0}, {10, 0}, {5, 0}, {5, 5}}), points({{0, 0}, {5, 0}, {5, 5}})},
        {"empty", {}, {}},
        {"one corner", points({{3, 3}, {3, 3}}), points({{3, 3}})},
    };
    for (const Case& c : cases) EXPECT_EQ(Polygon(std::span<const Point>(c.given)).corners(), c.normalised) << c.name;
    const IntegerPoint integers[] = {{0, 0}, {5, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(Polygon(std::span<const IntegerPoint>(integers)).corners(), points({{0, 0}, {10, 0}, {10, 10}}));
}

TEST(Polygon, NormalisationMatchesItsRules) {
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        std::vector<Point> corners;
        // Up to nine corners on a 4 by 4 grid make repeated points, collinear triples and
        // fold-backs frequent, and n = 0 covers the empty list.
        int n = uniform(random, 0, 9);
        for (int i = 0; i < n; ++i) corners.emplace_back(IntegerPoint(uniform(random, 0, 3), uniform(random, 0, 3)));
        EXPECT_EQ(Polygon(std::span<const Point>(corners)).corners(), literalNormalisation(corners));
    }
}

TEST(Polygon, WindingNumber) {
    DiagnosticsCapture capture;
    struct Case {
        const char* name;
        Polygon polygon;
        int winding;
        std::size_t warnings;
    };
    // The turns of the figure eight are -135, -135, +135 and +135 degrees; they cancel to 0, and
    // that case alone expects a warning.
    const Case cases[] = {
        {"counter-clockwise square", polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1, 0},
        {"clockwise square", polygonOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), -1, 0},
        {"closed square", polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 1, 0},
        {"one corner", polygonOf({{4, 4}}), 0, 0},
        {"figure eight", polygonOf({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 0, 1},
        {"two corners", polygonOf({{0, 0}, {10, 0}}), 1, 0},
    };
    for (const Case& c : cases) {
        // The table's polygons were built while the capture was already running, so clearing here
        // leaves just the messages of this case.
        capture.clear();
        EXPECT_EQ(c.polygon.windingNumber(), c.winding) << c.name;
        EXPECT_EQ(capture.count(), c.warnings) << c.name;
    }
    EXPECT_EQ(polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).reversed().windingNumber(), -1);
    EXPECT_EQ(polygonOf({{0, 0}, {10, 0}, {10, 10}}).reversed().corners(), points({{10, 10}, {10, 0}, {0, 0}}));
}

TEST(CornerClassifier, CutAtTheReflexCornerOfAnLShape) {
    const IntegerPoint corners[] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    SimplePolygonShapePtr shape = SimplePolygonShape::fromPolygon(std::span<const IntegerPoint>(corners));
    ASSERT_EQ(shape->corner(3), Point(IntegerPoint(5, 5)));
    CornerClassifier record;
    // From (5,5) the cuts to (0,5) and (5,0) are both 5 long, so this pins the tie-break. The hit
    // lies on the edge from (0,10) to (0,0), and the expected index 0 matches the corner where
    // that edge ends.
    CornerClassifier& filled = CornerClassifier::findCut(3, *shape, record);
    EXPECT_EQ(&filled, &record);
    ASSERT_TRUE(record.hitPoint);
    EXPECT_EQ(*record.hitPoint, RealPoint(0.0, 5.0)) << "the vertical candidate at the same distance does not win";
    EXPECT_EQ(record.edgeIndex, 0);
    EXPECT_EQ(record.polygon, shape.get());
}
