/*
 * Checks the view mapping, the colour and visibility tables, and the drawing context. The drawing
 * tests send calls through a context into a RecordingGraphics and then inspect the recorded kinds,
 * sizes and paint. They share a fixture that gives each test a fresh context and recorder, so call
 * counts start at zero. Expected pixel sizes follow from the fixture's scale of one third.
 */
#include "router/board/output/DrawingContext.h"
#include "router/board/output/Messages.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Ellipse.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace marrowick::board;
using marrowick::geometry::AxisBox;
using marrowick::geometry::Circle;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::RealPoint;

namespace {

// Needed for the rotations, which are given in radians.
constexpr double PI = std::numbers::pi;

// Builds n layers named L1 to Ln, with the flag that marks a signal layer set on each.
LayerStructure signalLayers(int n) {
    std::vector<BoardLayer> layers;
    for (int i = 0; i < n; ++i) layers.push_back({Messages::join({"L", std::to_string(i + 1)}), true});
    return LayerStructure(std::move(layers));
}

// A 1000 x 1000 design on a 1000 x 1000 panel: the display box is three
// times the design, so one pixel is three board units.
struct DrawingFixture : ::testing::Test {
    // Must stay ahead of context: members are initialised in declaration order, and context is
    // built from layers.
    LayerStructure layers = signalLayers(2);
    DrawingContext context{AxisBox(0, 0, 1000, 1000), PanelSize{1000, 1000}, layers, Locale()};
    // The clip covers the whole panel, so what is skipped below lies off the panel.
    RecordingGraphics graphics{ScreenRectangle{0, 0, 1000, 1000}};
};

TEST(ViewTransformTest, ADesignNearTheCoordinateLimitGetsNoMargin) {
    const ViewTransform small(AxisBox(0, 0, 1000, 500), PanelSize{1000, 500});
    EXPECT_EQ(small.displayBox(), AxisBox(-1000, -1000, 2000, 1500));
    // The display box is 3000 x 2500, so the ratios are 1000 / 3000 and 500 / 2500, and the
    // smaller one, 0.2, wins.
    EXPECT_DOUBLE_EQ(small.scale(), 0.2);
    // 20000000 lies above the limit of 10066329.6, so the box is used as it is.
    const ViewTransform large(AxisBox(0, 0, 20000000, 1000), PanelSize{1000, 500});
    EXPECT_EQ(large.displayBox(), large.designBox());
}

TEST(ViewTransformTest, BoardYGrowsUpwardsUnlessMirroredTopToBottom) {
    ViewTransform transform(AxisBox(0, 0, 1000, 1000), PanelSize{600, 600});
    const RealPoint low(500, 100), high(500, 900);
    // At a scale of 0.2 the high point lands at y = 219.8 and the low one at 379.8. After the
    // mirror they land at 380 and 220.
    EXPECT_LT(transform.boardToScreen(high).y, transform.boardToScreen(low).y);
    transform.setMirrorTopBottom(true);
    EXPECT_TRUE(transform.isMirrorTopBottom());
    EXPECT_GT(transform.boardToScreen(high).y, transform.boardToScreen(low).y);
}

TEST(ViewTransformTest, ScreenToBoardInvertsBoardToScreenForEveryView) {
    // Includes fractions and points far outside the design, since the mapping does not clamp.
    const RealPoint points[] = {{0, 0}, {1000, 1000}, {-250.5, 733.25}, {123456, -98765}};
    // Four turns and two mirror flags give sixteen views, each with a new transform so that no
    // setting carries over.
    for (int turns = 0; turns < 4; ++turns)
        for (bool leftRight : {false, true})
            for (bool topBottom : {false, true}) {
                ViewTransform transform(AxisBox(-500, 200, 1500, 1200), PanelSize{800, 600});
                transform.setRotation(turns * PI / 2);
                transform.setMirrorLeftRight(leftRight);
                transform.setMirrorTopBottom(topBottom);
                for (const RealPoint& p : points) {
                    SCOPED_TRACE(testing::Message() << "turns " << turns << " mirror " << leftRight << topBottom
                                                    << " point " << p.x << "," << p.y);
                    const RealPoint back = transform.screenToBoard(transform.boardToScreen(p));
                    // Rotation and division round, so an exact match cannot be expected.
                    EXPECT_NEAR(back.x, p.x, 1e-6);
                    EXPECT_NEAR(back.y, p.y, 1e-6);
                }
            }
}

TEST(ViewTransformTest, QuarterTurnsAndScreenAngles) {
    ViewTransform transform(AxisBox(0, 0, 100, 100), PanelSize{100, 100});
    EXPECT_EQ(transform.quarterTurns(), 0);
    EXPECT_DOUBLE_EQ(transform.screenAngle(0), 0);
    transform.setRotation(3 * PI / 2);
    EXPECT_EQ(transform.quarterTurns(), 3);
    // A quarter turn back is the same view as three quarter turns forward.
    transform.setRotation(-PI / 2);
    EXPECT_EQ(transform.quarterTurns(), 3);
    transform.setRotation(0);
    transform.setMirrorLeftRight(true);
    // The mirror turns 0 into pi, the y flip into -pi, and the wrap brings that back to pi.
    EXPECT_DOUBLE_EQ(transform.screenAngle(0), PI);
    // Both ends lie more than a full turn from 0. For instance, -7 becomes pi + 7, is negated to
    // about -10.14 and wraps to about 2.42.
    for (double a : {-7.0, -0.5, 0.25, 3.0, 12.0}) {
        const double s = transform.screenAngle(a);
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 2 * PI);
    }
}

TEST(ItemColourTableTest, SixSignalLayersGetTheTraceColoursInTurn) {
    const ItemColourTable table(signalLayers(6));
    const Colour expected[] = {{255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                               {200, 100, 255}, {255, 150, 150}, {0, 0, 255}};
    auto traces = table.getColumnColours(ItemColorColumn::TRACES);
    auto fixed = table.getColumnColours(ItemColorColumn::FIXED_TRACES);
    // Stops the test here on a wrong size, before the loop could index past the end.
    ASSERT_EQ(traces->size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ((*traces)[i], expected[i]) << "layer " << i;
        EXPECT_EQ((*fixed)[i], expected[i]) << "layer " << i;
    }
    // Vias and pins of an inner layer have colours of their own, apart from the layer's yellow
    // traces.
    EXPECT_EQ(table.getColour(2, ItemColorColumn::VIAS), Colour(200, 200, 0));
    EXPECT_EQ(table.getColour(2, ItemColorColumn::PINS), Colour(255, 150, 0));
    EXPECT_EQ(table.layerName(5), "L6");
}

TEST(ItemColourTableTest, PlaneLayersGetBlackTracesAndStartHidden) {
    // The false flag makes GND a plane layer.
    const LayerStructure layers({{"Top", true}, {"GND", false}, {"Inner", true}, {"Bottom", true}});
    const DrawingContext context(AxisBox(0, 0, 10, 10), PanelSize{10, 10}, layers, Locale());
    auto traces = context.getTraceColours(false);
    EXPECT_EQ((*traces)[1], Colour(0, 0, 0));
    // The signal layer after the plane is the second signal layer.
    EXPECT_EQ((*traces)[2], Colour(0, 255, 0));
    EXPECT_EQ(context.getRawLayerFactor(1), 0.0);
    // The raw factor leaves out the dimming of layers that are not current, so this layer reads
    // 1.0 although layer 0 is current.
    EXPECT_EQ(context.getRawLayerFactor(2), 1.0);
}

TEST(ItemColourTableTest, AOneLayerBoardUsesTheFirstLayerColours) {
    const ItemColourTable table(signalLayers(1));
    // The only layer is both first and last. It gets the red of the first layer, not the blue that
    // ended the six-layer table.
    EXPECT_EQ(table.getColour(0, ItemColorColumn::TRACES), Colour(255, 0, 0));
    EXPECT_EQ(table.getColour(0, ItemColorColumn::PINS), Colour(150, 50, 0));
}

TEST(ItemColourTableTest, ColumnColoursRepeatOnTheInnerLayersAndEndWithTheLast) {
    ItemColourTable table(signalLayers(5));
    const Colour a(1, 1, 1), b(2, 2, 2), c(3, 3, 3);
    // Held across the change below to show that setting colours does not alter a column already
    // handed out.
    auto before = table.getColumnColours(ItemColorColumn::COPPER_AREAS);
    const Colour list[] = {a, b, c};
    table.setCopperAreaColours(list);
    auto after = table.getColumnColours(ItemColorColumn::COPPER_AREAS);
    // Three colours on five layers: layers 0 to 3 take a, b, c, a in turn. The last layer takes
    // the list's last colour c, where plain repetition would give b.
    EXPECT_EQ(*after, (std::vector<Colour>{a, b, c, a, c}));
    // A column read before the change stays as it was.
    EXPECT_EQ((*before)[0], Colour(0, 150, 0));
    // An empty list leaves the column unchanged.
    table.setColumnColours({}, ItemColorColumn::COPPER_AREAS);
    EXPECT_EQ(*table.getColumnColours(ItemColorColumn::COPPER_AREAS), *after);
    table.setColour(1, ItemColorColumn::COPPER_AREAS, c);
    EXPECT_EQ(table.getColour(1, ItemColorColumn::COPPER_AREAS), c);
    // The name column holds no colours, so asking for them throws.
    EXPECT_THROW(table.getColumnColours(ItemColorColumn::LAYER_NAME), std::out_of_range);
}

TEST(ObjectVisibilityFactorsTest, DefaultsAndUnknownKinds) {
    ObjectVisibilityFactors factors;
    EXPECT_DOUBLE_EQ(factors.get(ObjectKind::TRACES), 0.4);
    EXPECT_DOUBLE_EQ(factors.get(ObjectKind::PINS), 0.6);
    EXPECT_DOUBLE_EQ(factors.get(ObjectKind::COMPONENT_OUTLINES), 1.0);
    EXPECT_DOUBLE_EQ(factors.get(ObjectKind::ROUTE_MARKERS), 0.1);
    // Must exist before the two calls with unknown kinds, because it counts the diagnostics they
    // raise.
    DiagnosticsCapture capture;
    EXPECT_EQ(factors.get(11), 0.0);
    factors.set(-1, 0.5);
    EXPECT_EQ(capture.count(), 2u);
    // No default equals 0.5, so finding it would show that the set with -1 had reached a real
    // kind.
    for (ObjectKind kind : objectKindValues()) EXPECT_NE(factors.get(kind), 0.5) << name(kind);
}

TEST_F(DrawingFixture, LayerFactorsDimEveryLayerButTheCurrentOne) {
    EXPECT_DOUBLE_EQ(context.getLayerFactor(0), 1.0);
    // Layer 1 has a raw factor of 1.0 and is dimmed by the default of 0.7 while layer 0 is
    // current.
    EXPECT_DOUBLE_EQ(context.getLayerFactor(1), 0.7);
    context.setCurrentLayer(1);
    EXPECT_DOUBLE_EQ(context.getLayerFactor(0), 0.7);
    EXPECT_DOUBLE_EQ(context.getLayerFactor(1), 1.0);
    // Factors are clamped to 0 .. 1, so 1.5 is stored as 1 and -2 as 0.
    context.setLayerFactor(0, 1.5);
    EXPECT_DOUBLE_EQ(context.getRawLayerFactor(0), 1.0);
    context.setLayerFactor(0, -2);
    EXPECT_DOUBLE_EQ(context.getRawLayerFactor(0), 0.0);
    // The board has two layers; an unknown layer reads as 0 instead of failing.
    EXPECT_EQ(context.getLayerFactor(7), 0.0);
}

TEST_F(DrawingFixture, ACopyStartsOnTheFirstLayerWithTheDefaultDimming) {
    context.setCurrentLayer(1);
    context.setOtherLayersFactor(0.2);
    context.setTraceFactor(0.9);
    DrawingContext copy(context);
    // The current layer and the dimming of other layers fall back to their defaults, while the
    // trace factor set above is carried over.
    EXPECT_EQ(copy.getCurrentLayer(), 0);
    EXPECT_DOUBLE_EQ(copy.getOtherLayersFactor(), 0.7);
    EXPECT_DOUBLE_EQ(copy.getTraceFactor(), 0.9);
    // The copy has its own colour table, so this change must not show in the original.
    copy.getOtherColours().set(OtherColorKind::BACKGROUND, Colour(1, 2, 3));
    EXPECT_EQ(context.getBackgroundColour(), Colour(70, 70, 70));
    EXPECT_EQ(copy.getBackgroundColour(), Colour(1, 2, 3));
}

TEST_F(DrawingFixture, LinesNeedTwoPointsAColourAndAGraphicsTarget) {
    const RealPoint one[] = {{10, 10}};
    const RealPoint two[] = {{10, 10}, {500, 10}};
    // Each of these three calls lacks one requirement: a second point, a colour, or a target.
    context.drawLines(one, 5, Colour(1, 2, 3), &graphics, 1);
    context.drawLines(two, 5, std::nullopt, &graphics, 1);
    context.drawLines(two, 5, Colour(1, 2, 3), nullptr, 1);
    EXPECT_TRUE(graphics.calls().empty());
    context.drawLines(two, 6, Colour(1, 2, 3), &graphics, 1);
    ASSERT_EQ(graphics.calls().size(), 1u);
    const auto& call = graphics.calls()[0];
    EXPECT_EQ(call.kind, RecordingGraphics::Kind::STROKE_SEGMENTS);
    EXPECT_DOUBLE_EQ(call.width, 4.0); // twice the half width, at a third of a pixel per unit
    ASSERT_EQ(call.segments.size(), 1u);
}

TEST_F(DrawingFixture, SegmentsFarOutsideTheClipAreaAreSkipped) {
    // The clip area is the whole display box (-1000 .. 2000); the margin is
    // the half width plus 10000 board units.
    const RealPoint points[] = {{0, 0}, {500, 0}, {50000, 0}, {60000, 0}};
    // The limit in x is 2000 + 10005 = 12005. The first segment lies inside and the second starts
    // inside, so both are kept. The third runs from 50000 to 60000 and is dropped.
    context.drawLines(points, 5, Colour(1, 2, 3), &graphics, 1);
    ASSERT_EQ(graphics.calls().size(), 1u);
    EXPECT_EQ(graphics.calls()[0].segments.size(), 2u);
    // A segment with a missing end point counts as outside.
    EXPECT_TRUE(DrawingContext::segmentOutsideBox(nullptr, &points[0], 0, AxisBox(0, 0, 1, 1)));
}

TEST_F(DrawingFixture, ANegativeIntensityPaintsBehind) {
    const RealPoint points[] = {{0, 0}, {500, 0}};
    context.drawLines(points, 5, Colour(1, 2, 3), &graphics, -0.5);
    ASSERT_EQ(graphics.calls().size(), 1u);
    // The sign chooses the compositing mode, and the paint keeps the magnitude of 0.5.
    EXPECT_EQ(graphics.calls()[0].paint, (Paint{Colour(1, 2, 3), 0.5, Paint::Compositing::DESTINATION_OVER}));
}

TEST_F(DrawingFixture, CirclesOutsideTheClipRectangleAreNotFilled) {
    context.fillCircle(Circle(IntegerPoint(500, 500), 100), &graphics, Colour(9, 9, 9), 1);
    // This centre maps to about x = 33667 on a panel 1000 pixels wide, far beyond its radius of 33
    // pixels.
    context.fillCircle(Circle(IntegerPoint(100000, 500), 100), &graphics, Colour(9, 9, 9), 1);
    ASSERT_EQ(graphics.calls().size(), 1u);
    const auto& call = graphics.calls()[0];
    EXPECT_EQ(call.kind, RecordingGraphics::Kind::FILL_ELLIPSES);
    ASSERT_EQ(call.ellipses.size(), 1u);
    EXPECT_NEAR(call.ellipses[0].radiusX, 100.0 / 3, 1e-9);
    // A circle that just touches the edge counts as meeting: -5 + 5 reaches 0, while -5.5 + 5 ends
    // at -0.5.
    EXPECT_TRUE(DrawingContext::circleMeetsRectangle(-5, 0, 5, ScreenRectangle{0, 0, 10, 10}));
    EXPECT_FALSE(DrawingContext::circleMeetsRectangle(-5.5, 0, 5, ScreenRectangle{0, 0, 10, 10}));
}

TEST_F(DrawingFixture, AreasFillAsClosedPixelPolygons) {
    context.fillArea(AxisBox(0, 0, 300, 600), &graphics, Colour(9, 9, 9), 0.2);
    ASSERT_EQ(graphics.calls().size(), 1u);
    const auto& polygons = graphics.calls()[0].polygons;
    ASSERT_EQ(polygons.size(), 1u);
    // Four corners plus the first one repeated to close the polygon.
    ASSERT_EQ(polygons[0].size(), 5u);
    EXPECT_EQ(polygons[0].front(), polygons[0].back());
    for (const RealPoint& p : polygons[0]) {
        // Equality with its own floor shows that a corner lies on a whole pixel.
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
    }
    // A box beyond the clip area is skipped before its corners are built.
    context.fillArea(AxisBox(90000, 0, 90300, 600), &graphics, Colour(9, 9, 9), 0.2);
    EXPECT_EQ(graphics.calls().size(), 1u);
}

TEST_F(DrawingFixture, ShapeBordersAsClosedLinesOrCircles) {
    // A null shape is accepted and draws nothing.
    context.drawShapeBorder(nullptr, 3, Colour(1, 1, 1), &graphics, 1);
    EXPECT_TRUE(graphics.calls().empty());
    const AxisBox box(0, 0, 300, 300);
    context.drawShapeBorder(&box, 3, Colour(1, 1, 1), &graphics, 1);
    const Circle circle(IntegerPoint(600, 600), 30);
    context.drawAreaBorder(circle, 3, Colour(1, 1, 1), &graphics, 1);
    context.drawRectangle(RealPoint(0, 0), RealPoint(300, 600), 3, Colour(1, 1, 1), &graphics, 1);
    // The null shape left no record, so the indices below follow the three later calls in order.
    ASSERT_EQ(graphics.calls().size(), 3u);
    EXPECT_EQ(graphics.calls()[0].kind, RecordingGraphics::Kind::STROKE_SEGMENTS);
    // The fourth segment closes the outline.
    EXPECT_EQ(graphics.calls()[0].segments.size(), 4u);
    EXPECT_EQ(graphics.calls()[1].kind, RecordingGraphics::Kind::STROKE_ELLIPSE);
    EXPECT_NEAR(graphics.calls()[1].ellipses[0].radiusX, 10, 1e-9);
    EXPECT_EQ(graphics.calls()[2].kind, RecordingGraphics::Kind::STROKE_RECTANGLE);
    // 300 and 600 board units at three units per pixel.
    EXPECT_NEAR(graphics.calls()[2].rectangle.width, 100, 1e-9);
    EXPECT_NEAR(graphics.calls()[2].rectangle.height, 200, 1e-9);
}

TEST_F(DrawingFixture, EllipsesOutsideTheClipAreSkipped) {
    using marrowick::geometry::Ellipse;
    // Both go into one call; the second centre lies far off the panel, so the recorded fill holds
    // just the first.
    const Ellipse ellipses[] = {Ellipse(RealPoint(500, 500), 0.5, 60, 30), Ellipse(RealPoint(90000, 500), 0, 60, 30)};
    context.fillEllipses(ellipses, &graphics, Colour(0, 255, 0), 0.1);
    ASSERT_EQ(graphics.calls().size(), 1u);
    ASSERT_EQ(graphics.calls()[0].ellipses.size(), 1u);
    const ScreenEllipse& drawn = graphics.calls()[0].ellipses[0];
    EXPECT_NEAR(drawn.radiusX, 20, 1e-9);
    EXPECT_NEAR(drawn.radiusY, 10, 1e-9);
    // Board angles turn the other way on a screen whose y grows downwards.
    EXPECT_NEAR(drawn.rotation, 2 * PI - 0.5, 1e-12);
    // An empty list must not add a call, not even one without ellipses.
    context.fillEllipses({}, &graphics, Colour(0, 255, 0), 0.1);
    EXPECT_EQ(graphics.calls().size(), 1u);
}

TEST_F(DrawingFixture, ReplacingTheDesignBoxResetsTheViewButResizingKeepsIt) {
    // The view is edited on a copy and handed back whole, since the context replaces its transform
    // as a unit.
    ViewTransform turned = *context.getViewTransform();
    turned.setRotation(PI);
    turned.setMirrorLeftRight(true);
    context.setViewTransform(turned);
    context.setPanelSize(PanelSize{500, 400});
    auto resized = context.getViewTransform();
    EXPECT_EQ(resized->panelSize(), (PanelSize{500, 400}));
    EXPECT_DOUBLE_EQ(resized->getRotation(), PI);
    EXPECT_TRUE(resized->isMirrorLeftRight());
    context.setDesignBox(AxisBox(0, 0, 1000, 1000));
    // Compares identity, not values: an unchanged box must keep the same transform object.
    EXPECT_EQ(context.getViewTransform(), resized); // the same box: nothing replaced
    // A different box builds a new transform, so the half turn and the mirror are lost.
    context.setDesignBox(AxisBox(0, 0, 2000, 1000));
    EXPECT_DOUBLE_EQ(context.getViewTransform()->getRotation(), 0.0);
    EXPECT_FALSE(context.getViewTransform()->isMirrorLeftRight());
}

} // namespace
