// Board-free parts of traces and pin exits: which tree shapes a changed
// centre line keeps, the crossings of a chain with a pad border and the
// choice among exit points.
#include "router/board/DrillShapeRecord.h"
#include "router/board/PathTrace.h"
#include "router/board/PinExitGeometry.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LineChain.h"
#include "router/board/tests/BoardBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::LineChain;
using geometry::LineChainPtr;
using geometry::RealPoint;

using testing::chain;

// A zig-zag of n corners, 1000 apart.
std::vector<IntegerPoint> zigzag(int n) {
    std::vector<IntegerPoint> points;
    for (int i = 0; i < n; ++i) points.emplace_back(1000 * i, (i % 2) * 1000);
    return points;
}

struct UnchangedCase {
    std::string name;
    std::vector<IntegerPoint> before;
    std::vector<IntegerPoint> after;
    int keepFront;
    int keepBack;
};

std::vector<IntegerPoint> moved(std::vector<IntegerPoint> points, std::size_t i, IntegerPoint to) {
    points[i] = to;
    return points;
}

std::vector<IntegerPoint> appended(std::vector<IntegerPoint> points, IntegerPoint p) {
    points.push_back(p);
    return points;
}

std::vector<IntegerPoint> prepended(std::vector<IntegerPoint> points, IntegerPoint p) {
    points.insert(points.begin(), p);
    return points;
}

TEST(TraceGeometryTest, UnchangedShapesOfChangedCentreLines) {
    // 10 corners: 11 lines, 9 segments. A shape depends on its segment's line
    // and both neighbours.
    const std::vector<IntegerPoint> ten = zigzag(10);
    const std::vector<UnchangedCase> cases{
        {"identical", ten, ten, 9, 0},
        {"middle corner moved", ten, moved(ten, 5, {5000, 3000}), 3, 2},
        {"first corner moved", ten, moved(ten, 0, {0, -500}), 0, 7},
        {"last corner moved", ten, moved(ten, 9, {9000, 1500}), 7, 0},
        {"corner appended", ten, appended(ten, {10000, 0}), 8, 0},
        {"corner prepended", ten, prepended(ten, {-1000, 1000}), 0, 8},
        {"reversed", ten, {ten.rbegin(), ten.rend()}, 0, 0},
        {"shortened to two corners", ten, {ten[0], ten[1]}, 0, 0},
    };
    for (const UnchangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LineChainPtr before = chain(c.before);
        const LineChainPtr after = chain(c.after);
        const auto [front, back] = PathTrace::unchangedShapes(*before, *after);
        EXPECT_EQ(front, c.keepFront);
        EXPECT_EQ(back, c.keepBack);
        // Kept shapes never overlap and never exceed either shape count.
        EXPECT_LE(front + back, std::min(before->segmentCount(), after->segmentCount()));
    }
}

TEST(TraceGeometryTest, UnchangedShapesWhenOneLineArrayIsAPrefixOfTheOther) {
    const LineChainPtr longer = chain(zigzag(6));
    std::vector<geometry::Line> lines = longer->lines();
    lines.pop_back();
    const LineChainPtr prefix = LineChain::create(lines);
    ASSERT_EQ(prefix->lineCount(), longer->lineCount() - 1);
    // Every shape of the prefix chain uses lines the longer one has too.
    EXPECT_EQ(PathTrace::unchangedShapes(*prefix, *longer), std::make_pair(prefix->segmentCount(), 0));
    EXPECT_EQ(PathTrace::unchangedShapes(*longer, *prefix), std::make_pair(prefix->segmentCount(), 0));
}

TEST(TraceGeometryTest, BorderCrossingsOfAChainThroughABox) {
    const geometry::AxisBox box(-10, -10, 10, 10);
    const LineChainPtr across = chain({{-20, 0}, {20, 0}});
    const std::vector<BorderCrossing> crossings = PinExitGeometry::borderCrossings(*across, box);
    ASSERT_EQ(crossings.size(), 2u);
    const RealPoint entry = across->line(crossings[0].lineIndex).intersectionApprox(box.borderLine(crossings[0].borderIndex));
    const RealPoint exit = across->line(crossings[1].lineIndex).intersectionApprox(box.borderLine(crossings[1].borderIndex));
    EXPECT_EQ(entry, RealPoint(-10, 0));
    EXPECT_EQ(exit, RealPoint(10, 0));

    // A chain that stays inside, and one that passes by, cross nothing.
    EXPECT_TRUE(PinExitGeometry::borderCrossings(*chain({{-5, 0}, {5, 0}}), box).empty());
    EXPECT_TRUE(PinExitGeometry::borderCrossings(*chain({{-20, 30}, {20, 30}}), box).empty());
    // Leaving from the centre: one crossing, on the last segment's line.
    const LineChainPtr outwards = chain({{0, 0}, {0, 5}, {30, 5}});
    const std::vector<BorderCrossing> out = PinExitGeometry::borderCrossings(*outwards, box);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].lineIndex, 2);
}

TEST(TraceGeometryTest, ExitOnBorderAlongADirection) {
    const geometry::AxisBox pad(-10, -4, 10, 4);
    const std::optional<ExitOnBorder> east =
        PinExitGeometry::exitOnBorder(pad, {0, 0}, geometry::Direction(geometry::Direction::DIRECTION_EAST));
    ASSERT_TRUE(east);
    EXPECT_EQ(east->point, RealPoint(10, 0));
    const std::optional<ExitOnBorder> north =
        PinExitGeometry::exitOnBorder(pad, {0, 0}, geometry::Direction(geometry::Direction::DIRECTION_NORTH));
    ASSERT_TRUE(north);
    EXPECT_EQ(north->point, RealPoint(0, 4));
}

struct ChoiceCase {
    std::string name;
    std::vector<RealPoint> exits;
    RealPoint target;
    std::vector<IntegerPoint> polyline;
    int chosen;
};

TEST(TraceGeometryTest, ChoiceAmongExitPoints) {
    const std::vector<IntegerPoint> straight{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<ChoiceCase> cases{
        {"no exits", {}, {0, 0}, straight, -1},
        {"one exit", {{5, 0}}, {0, 0}, straight, 0},
        {"later exit clearly nearer", {{50, 0}, {3, 0}}, {0, 0}, straight, 1},
        {"later exit farther", {{3, 0}, {50, 0}}, {0, 0}, straight, 0},
        // Both exits 10 from the target; the polyline's corner 1 at (100, 0)
        // is nearer to the second.
        {"tie decided by the polyline", {{-10, 0}, {10, 0}}, {0, 0}, straight, 1},
        // Nearer by less than 1.0 (squared) counts as a tie; no corner tells
        // (0, 10) and (0, -10) apart on the x axis: the first stays.
        {"tie that no corner decides", {{0, 10}, {0, -10}}, {0, 0}, {{0, 0}, {50, 0}, {100, 0}}, 0},
        {"nearer by exactly one is still a tie", {{1, 0}, {0, 0}}, {0, 0}, {{0, 0}, {0, 50}, {0, 100}}, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PinExitGeometry::chooseExit(c.exits, c.target, *chain(c.polyline)), c.chosen);
    }
}

TEST(TraceGeometryTest, DrillShapeRecordsKeepOneRecordPerLayerHighestFirst) {
    std::set<DrillShapeRecord, DrillShapeRecord::Order> records;
    records.insert({1, 100, 1});
    records.insert({3, 200, 2});
    records.insert({1, 300, 3}); // the first record of layer 1 stays
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.begin()->layer, 3);
    EXPECT_EQ(std::next(records.begin())->halfWidth, 100);
    EXPECT_EQ((DrillShapeRecord{2, 0, 0}.compareTo(DrillShapeRecord{5, 0, 0})), 3);
}

} // namespace
} // namespace marrowick::board
