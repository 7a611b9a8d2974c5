/*
 * Checks the arithmetic that ties together a panel, the part of it that is visible and the
 * position of that part, without opening a window. Fixed cases with worked numbers cover zooming,
 * centring, the mouse wheel, regions and dragging, including input that must change nothing. A
 * long random run then mixes these actions on one view and checks after each step that the view is
 * still inside the panel and the panel within its limits.
 */
#include "router/ui/ViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace marrowick::ui {
namespace {

using geometry::IntegerPoint;
using geometry::RealPoint;

// The panel's size comes first, then the size of the visible part.
ViewGeometry viewOf(int panelW, int panelH, int extentW, int extentH) {
    return ViewGeometry(board::PanelSize{panelW, panelH}, board::PanelSize{extentW, extentH});
}

// The point (500, 400) lies 200 pixels right of and below the view position (300, 200). At factor
// 2 it moves to (1000, 800), so the view has to move to (800, 600) to keep that distance.
TEST(ViewGeometryTest, ZoomKeepsThePointUnderTheWindowPosition) {
    ViewGeometry view = viewOf(1200, 900, 600, 450);
    view.setViewPosition(IntegerPoint(300, 200));
    const RealPoint p(500, 400);
    const RealPoint windowBefore(p.x - view.viewPosition().x, p.y - view.viewPosition().y);
    const RealPoint moved = view.zoom(2.0, p);
    EXPECT_EQ(view.panel(), (board::PanelSize{2400, 1800}));
    EXPECT_EQ(moved, RealPoint(1000, 800));
    EXPECT_EQ(RealPoint(moved.x - view.viewPosition().x, moved.y - view.viewPosition().y), windowBefore);
}

TEST(ViewGeometryTest, CentreViewOnTable) {
    struct CentreCase {
        const char* name;
        RealPoint point;
        IntegerPoint position;
        IntegerPoint residual;
    };
    const std::vector<CentreCase> cases = {
        {"middle", RealPoint(600, 450), IntegerPoint(300, 225), IntegerPoint(0, 0)},
        {"near the top left", RealPoint(10, 20), IntegerPoint(0, 0), IntegerPoint(290, 205)},
        {"far beyond the right", RealPoint(5000, 450), IntegerPoint(600, 225), IntegerPoint(-4100, 0)},
    };
    // The wanted position is the point less half the extent, and the residual is the reached
    // position less the wanted one. For x = 5000 that is 4700, held at 1200 - 600 = 600, which
    // leaves 600 - 4700 = -4100.
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewGeometry view = viewOf(1200, 900, 600, 450);
        EXPECT_EQ(view.centreViewOn(c.point), c.residual);
        EXPECT_EQ(view.viewPosition(), c.position);
        EXPECT_LE(view.viewPosition().x, view.panel().width);
    }
}

TEST(ViewGeometryTest, WheelFactorsTable) {
    // Each notch changes the factor by 0.1, down to 0.5 at the least: 5 notches give 0.5, and 7
    // give 0.5 as well instead of 0.3.
    const std::vector<std::pair<int, double>> cases = {{0, 1.0}, {1, 0.9}, {-1, 1.1}, {-3, 1.3}, {5, 0.5}, {7, 0.5}};
    for (const auto& [rotation, factor] : cases) {
        SCOPED_TRACE(rotation);
        ViewGeometry view = viewOf(1000, 1000, 500, 500);
        view.zoomWithWheel(RealPoint(250, 250), rotation, false);
        EXPECT_EQ(view.panel().width, static_cast<int>(std::floor(1000 * factor + 0.5)));
    }
    ViewGeometry panning = viewOf(1000, 1000, 500, 500);
    // With the last argument true the wheel does not zoom, so the panel keeps its width.
    panning.zoomWithWheel(RealPoint(250, 250), -1, true);
    EXPECT_EQ(panning.panel().width, 1000);
}

TEST(ViewGeometryTest, RegionWithoutExtentChangesNothing) {
    // Key f, then Enter: both corners are the same point.
    ViewGeometry view = viewOf(1200, 900, 600, 450);
    view.setViewPosition(IntegerPoint(100, 100));
    // A region of no size gives no finite zoom factor, so the call must leave both panel and
    // position alone.
    view.zoomToRegion(RealPoint(300, 300), RealPoint(300, 300));
    EXPECT_EQ(view.panel(), (board::PanelSize{1200, 900}));
    EXPECT_EQ(view.viewPosition(), IntegerPoint(100, 100));
}

TEST(ViewGeometryTest, RegionOfOneLineZoomsByItsLength) {
    ViewGeometry view = viewOf(1200, 900, 600, 450);
    // The region is 300 wide and 0 high. The factor comes from the width alone, 600 / 300 = 2.
    view.zoomToRegion(RealPoint(100, 300), RealPoint(400, 300));
    EXPECT_EQ(view.panel(), (board::PanelSize{2400, 1800}));
}

TEST(ViewGeometryTest, TinyRegionStaysWithinTheLargestPanel) {
    ViewGeometry view = viewOf(8000000, 6000000, 1150, 800);
    view.zoomToRegion(RealPoint(100, 100), RealPoint(100.001, 100.001));
    EXPECT_LE(std::max(view.panel().width, view.panel().height), ViewGeometry::MAX_PANEL_SIDE);
    // The region asks for a factor in the hundred thousands. It is cut to 1.25, which takes the
    // longer side from 8000000 to the limit.
    EXPECT_EQ(view.panel().width, 10000000);
    // At the largest panel a further zoom in is ignored.
    view.zoom(2.0, RealPoint(0, 0));
    EXPECT_EQ(view.panel().width, 10000000);
}

TEST(ViewGeometryTest, ZoomOutNeverLeavesAnEmptyPanel) {
    ViewGeometry view = viewOf(3, 2, 100, 100);
    // A tenth of 3 by 2 would round to 0 by 0, so the zoom is dropped as a whole.
    view.zoom(0.1, RealPoint(1, 1));
    EXPECT_EQ(view.panel(), (board::PanelSize{3, 2}));
    // NaN compares false with any limit, so a plain range check can let it through.
    view.zoom(std::nan(""), RealPoint(1, 1));
    EXPECT_EQ(view.panel(), (board::PanelSize{3, 2}));
}

TEST(ViewGeometryTest, PanByDragMovesByTheWholeDistanceEachTime) {
    ViewGeometry view = viewOf(2000, 2000, 500, 500);
    view.setViewPosition(IntegerPoint(700, 700));
    // The mouse 10 pixels right of the press point: the view moves left.
    view.panByDrag(IntegerPoint(100, 100), IntegerPoint(110, 100));
    EXPECT_EQ(view.viewPosition(), IntegerPoint(690, 700));
    // The same two points move the view by another 10: the distance is applied to the current
    // position, not to the one at the press.
    view.panByDrag(IntegerPoint(100, 100), IntegerPoint(110, 100));
    EXPECT_EQ(view.viewPosition(), IntegerPoint(680, 700));
}

TEST(ViewGeometryTest, ViewNeverLeavesThePanelProperty) {
    // The seed is fixed and part of the trace, so a failing step can be repeated.
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-5000, 20000);
    std::uniform_int_distribution<int> action(0, 4);
    ViewGeometry view = viewOf(1200, 900, 600, 450);
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(i));
        const RealPoint p(coordinate(random), coordinate(random));
        switch (action(random)) {
        case 0: view.zoom(i % 2 ? 1.7 : 0.6, p); break;
        case 1: view.centreViewOn(p); break;
        case 2: view.panByDrag(IntegerPoint(0, 0), p.round()); break;
        // The remainder keeps its sign, so the second corner can lie up to 299 to either side of
        // the first, or on it.
        case 3: view.zoomToRegion(p, RealPoint(p.x + coordinate(random) % 300, p.y)); break;
        default: view.zoomWithWheel(p, coordinate(random) % 9, false); break;
        }
        const IntegerPoint v = view.viewPosition();
        ASSERT_GE(v.x, 0);
        ASSERT_GE(v.y, 0);
        // A panel smaller than the extent leaves no room to move, and the position must then be 0.
        ASSERT_LE(v.x, std::max(0, view.panel().width - view.extent().width));
        ASSERT_LE(v.y, std::max(0, view.panel().height - view.extent().height));
        ASSERT_GE(view.panel().width, 1);
        ASSERT_LE(std::max(view.panel().width, view.panel().height), ViewGeometry::MAX_PANEL_SIDE);
    }
}

} // namespace
} // namespace marrowick::ui
