/*
 * Checks how points and shapes gathered per layer turn into enclosing integer octagons, and how a
 * region joins its layers into one box. Expected octagons list the lower x and y, the upper x and
 * y, then the ranges of x - y and x + y. Bad layers and oversized coordinates are checked through
 * captured diagnostics.
 */
#include "router/board/DirtyRegion.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::OctagonBox;
using geometry::RealPoint;

TEST(ChangedAreaLayer, FreshLayerIsEmptyAndResetEmptiesAgain) {
    ChangedAreaLayer layer;
    // The minimum starts at the largest int and the maximum at the smallest, so the first point
    // replaces both.
    EXPECT_EQ(layer.minX, 2147483647.0);
    EXPECT_EQ(layer.maxSum, -2147483648.0);
    EXPECT_EQ(layer.toOctagon(), OctagonBox::EMPTY);
    layer.addPoint({3.0, 4.0});
    EXPECT_NE(layer.toOctagon(), OctagonBox::EMPTY);
    layer.reset();
    EXPECT_EQ(layer.toOctagon(), OctagonBox::EMPTY);
}

TEST(ChangedAreaLayer, OnePointRoundsOutward) {
    ChangedAreaLayer layer;
    layer.addPoint({1.5, -2.25});
    // Here x - y is 3.75, giving 3 to 4, and x + y is -0.75, giving -1 to 0.
    EXPECT_EQ(layer.toOctagon(), OctagonBox(1, -3, 2, -2, 3, 4, -1, 0));
}

TEST(ChangedAreaLayer, UndecidedBoundGivesEmpty) {
    ChangedAreaLayer layer;
    layer.addPoint({1.0, 1.0});
    // Comparisons with NaN are false, so the bounds can't be shown to be in order.
    layer.maxX = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(layer.toOctagon(), OctagonBox::EMPTY);
}

TEST(DirtyRegion, EmptyRegionGivesEmptyBox) {
    DirtyRegion region(3);
    EXPECT_EQ(region.boundingBox(), AxisBox::EMPTY);
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(region.octagonOf(layer), OctagonBox::EMPTY);
}

TEST(DirtyRegion, LayersKeepTheirOwnPointsButAllMakeTheBox) {
    DirtyRegion region(3);
    region.addPoint(0, {0.0, 0.0});
    region.addPoint(2, {10.5, -4.0});
    EXPECT_EQ(region.octagonOf(0), OctagonBox(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(region.octagonOf(1), OctagonBox::EMPTY);
    EXPECT_EQ(region.octagonOf(2), OctagonBox(10, -4, 11, -4, 14, 15, 6, 7));
    EXPECT_EQ(region.boundingBox(), AxisBox(0, -4, 11, 0));
    region.resetLayer(2);
    EXPECT_EQ(region.boundingBox(), AxisBox(0, 0, 0, 0));
}

TEST(DirtyRegion, ShapesAddTheirCorners) {
    DirtyRegion region(1);
    region.addShape(0, AxisBox(-5, -5, 5, 10));
    // x - y runs from -5 - 10 = -15 to 5 + 5 = 10.
    EXPECT_EQ(region.octagonOf(0), OctagonBox(-5, -5, 5, 10, -15, 10, -10, 15));
}

TEST(DirtyRegion, LayerOutsideTheBoardWarnsAndRecordsNothing) {
    geometry::DiagnosticsCapture capture;
    DirtyRegion region(2);
    region.addPoint(2, {1.0, 1.0});
    region.addPoint(-1, {1.0, 1.0});
    EXPECT_EQ(region.octagonOf(5), OctagonBox::EMPTY);
    EXPECT_EQ(region.boundingBox(), AxisBox::EMPTY);
    // Two rejected points and one rejected octagonOf() make three; boundingBox() adds none.
    EXPECT_EQ(capture.count(), 3u);
}

TEST(DirtyRegion, CornerBeyondTheCoordinateLimitIsReportedAndKept) {
    geometry::DiagnosticsCapture capture;
    DirtyRegion region(1);
    region.addPoint(0, {0.0, 0.0});
    region.addPoint(0, {40000000.0, 1.0});
    const AxisBox box = region.boundingBox();
    EXPECT_EQ(box.upperRight().x, 40000000);
    EXPECT_GE(capture.count(), 1u);
}

} // namespace
} // namespace marrowick::board
