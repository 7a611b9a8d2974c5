#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowick::geometry;

namespace {

// A piece on the x axis from x0 to x1.
LinePiece onXAxis(int x0, int x1) {
    return LinePiece(Line(x0, 0, x0, 1), Line(0, 0, 1, 0), Line(x1, 0, x1, 1));
}

// A piece from p to q, cut by the perpendiculars through its ends.
LinePiece segment(IntegerPoint p, IntegerPoint q) {
    const Line carrier(p, q);
    const IntegerDirection across = carrier.direction().turn45Degree(2);
    return LinePiece(Line(p, across), carrier, Line(q, across));
}

// The box (0, 0)-(10, 10) with border lines bottom, right, top, left.
LineBoundedShape box() {
    return LineBoundedShape({Line(0, 0, 1, 0), Line(10, 0, 10, 1), Line(0, 10, -1, 10), Line(0, 0, 0, -1)});
}

} // namespace

TEST(LinePiece, CollinearIntersections) {
    struct Case {
        int a0, a1, b0, b1;
        std::vector<int> cutsAtX;
    };
    const Case cases[] = {
        {0, 10, 10, 20, {10}},      // touching: the first's end line
        {0, 10, 5, 20, {5, 10}},    // overlap: the second's start and the smaller end
        {0, 10, 11, 20, {}},        // apart
        {5, 20, 0, 10, {5, 10}},    // order does not matter
        {0, 20, 5, 10, {5, 10}},    // one inside the other
        {10, 0, 10, 20, {10}},      // running apart from a common end
        {0, 10, 20, 10, {10}},      // running towards a common end
        {10, 0, 5, 20, {5, 10}},    // reversed overlap
        {20, 5, 10, 0, {5, 10}},    // both reversed
        {10, 0, 20, 11, {}},        // reversed and apart
    };
    for (const Case& c : cases) {
        const auto cuts = onXAxis(c.a0, c.a1).intersection(onXAxis(c.b0, c.b1));
        std::vector<int> xs;
        for (const Line& l : cuts) xs.push_back(l.a().x);
        EXPECT_EQ(xs, c.cutsAtX) << c.a0 << ".." << c.a1 << " with " << c.b0 << ".." << c.b1;
    }
    EXPECT_TRUE(onXAxis(0, 10).overlapsOther(onXAxis(5, 20)));
    EXPECT_FALSE(onXAxis(0, 10).overlapsOther(onXAxis(10, 20)));
}

TEST(LinePiece, CrossingIntersections) {
    const LinePiece a = segment({0, 0}, {10, 10});
    const auto cut = a.intersection(segment({0, 10}, {10, 0}));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(Line::sameLine(cut[0], Line(0, 10, 10, 0)));
    EXPECT_TRUE(a.intersects(segment({10, 10}, {20, 0}))) << "touching at an end";
    EXPECT_FALSE(a.intersects(segment({0, 10}, {4, 6})));
    EXPECT_FALSE(a.intersects(segment({20, 0}, {30, 10})));
}

TEST(LinePiece, FromPolylineAndShapeBorder) {
    const std::vector<Line> chain = {Line(0, 0, 0, 1), Line(0, 0, 1, 0), Line(5, 0, 5, 1), Line(0, 3, 1, 3)};
    const auto piece = LinePiece::fromPolyline(chain, 1);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->startPoint(), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(piece->endPoint(), Point(IntegerPoint(5, 0)));
    DiagnosticsCapture capture;
    EXPECT_FALSE(LinePiece::fromPolyline(chain, 0));
    EXPECT_FALSE(LinePiece::fromPolyline(chain, 3));
    EXPECT_EQ(capture.count(), 2u);

    const LineBoundedShape square = box();
    const auto first = LinePiece::fromShapeBorder(square, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->startLine().a(), square.borderLine(3).a());
    EXPECT_EQ(first->endLine().a(), square.borderLine(1).a());
    const auto last = LinePiece::fromShapeBorder(square, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->endLine().a(), square.borderLine(0).a());
    EXPECT_FALSE(LinePiece::fromShapeBorder(square, 4));
}

TEST(LinePiece, BorderIntersections) {
    const LineBoundedShape square = box();
    struct Case {
        IntegerPoint from, to;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {{-5, 5}, {15, 5}, {3, 1}},   // right found first, left nearer the start
        {{15, 5}, {-5, 5}, {1, 3}},
        {{5, 5}, {5, 15}, {2}},       // from inside
        {{5, 15}, {15, 5}, {}},       // the carrier only touches the corner (10, 10)
        {{0, 0}, {10, 0}, {}},        // on a border line
        {{-5, -5}, {15, 15}, {0, 1}}, // through two corners, each met from both lines
        {{20, 20}, {30, 30}, {}},     // far away
    };
    for (const Case& c : cases) {
        const auto found = segment(c.from, c.to).borderIntersections(square);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), c.indices) << c.from.toString() << c.to.toString();
    }
}

TEST(LinePiece, BorderIntersectionsBesideALineThatNoLongerBounds) {
    // The box with its corner (10, 10) cut by x + y = 18, and after that cut
    // a line through (7, 11) turned slightly further, which lies outside the
    // shape (as a line kept by growing a shape line by line may). The cut's
    // segment ends at the top line, not at that line: the piece along
    // y = x + 3 meets the cut's line at (7.5, 10.5), beyond the top.
    const LineBoundedShape shape({Line(0, 0, 1, 0), Line(10, 0, 10, 1), Line(10, 8, 9, 9), Line(7, 11, -4, 21),
                                  Line(0, 10, -1, 10), Line(0, 0, 0, -1)});
    struct Case {
        IntegerPoint from, to;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {{-5, -2}, {9, 12}, {5, 4}}, // in through the left, out through the top
        {{5, 8}, {9, 12}, {4}},      // from inside
        {{7, 7}, {11, 11}, {2}},     // across the cut itself
    };
    for (const Case& c : cases) {
        DiagnosticsCapture capture;
        const auto found = segment(c.from, c.to).borderIntersections(shape);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), c.indices) << c.from.toString() << c.to.toString();
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(LinePiece, OppositeNormalizedContainsAndCut) {
    const LinePiece piece = segment({0, 0}, {10, 4});
    const LinePiece back = piece.opposite().opposite();
    EXPECT_EQ(back.startPoint(), piece.startPoint());
    EXPECT_EQ(back.endPoint(), piece.endPoint());
    EXPECT_EQ(piece.opposite().startPoint(), piece.endPoint());
    EXPECT_EQ(piece.opposite().normalized().startPoint(), piece.startPoint());
    EXPECT_TRUE(piece.contains(IntegerPoint(5, 2)));
    EXPECT_TRUE(piece.contains(IntegerPoint(10, 4)));
    EXPECT_FALSE(piece.contains(IntegerPoint(15, 6)));
    EXPECT_FALSE(piece.contains(IntegerPoint(5, 3)));
    const LinePiece cut = onXAxis(0, 10).cutAtDistance(4);
    EXPECT_EQ(cut.endPoint(), Point(IntegerPoint(4, 0)));
    EXPECT_EQ(cut.startPoint(), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(piece.floatEndPoint(), RealPoint(10, 4));
}

TEST(LinePiece, Staircases) {
    const LinePiece piece = segment({0, 0}, {10, 3});
    const auto steps = piece.orthogonalStaircase(true, 1.0);
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps.front(), IntegerPoint(0, 0));
    EXPECT_EQ(steps.back(), IntegerPoint(10, 3));
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_TRUE(steps[i].differenceBy(steps[i - 1]).isOrthogonal()) << i;
    EXPECT_EQ(steps[1], IntegerPoint(3, 0)) << "with side set the long axis goes first";
    EXPECT_EQ(piece.orthogonalStaircase(false, 1.0)[1], IntegerPoint(0, 1));

    const auto octilinear = piece.octilinearStaircase(true, 1.0);
    ASSERT_EQ(octilinear.size(), 9u);
    for (std::size_t i = 1; i < octilinear.size(); ++i)
        EXPECT_TRUE(octilinear[i].differenceBy(octilinear[i - 1]).isOctilinear()) << i;
    EXPECT_EQ(octilinear.back(), IntegerPoint(10, 3));

    EXPECT_EQ(segment({0, 0}, {5, 0}).orthogonalStaircase(true, 1.0).size(), 2u);
    EXPECT_EQ(segment({0, 0}, {5, 5}).octilinearStaircase(true, 1.0).size(), 2u);
    EXPECT_TRUE(onXAxis(3, 3).orthogonalStaircase(true, 1.0).empty());
}

TEST(LinePiece, BoundsAndConvexShape) {
    const LinePiece piece = LinePiece(Line(0, 0, 1, 3), Line(0, 0, 3, 1), Line(7, 0, 7, 1)); // ends (0, 0) and (7, 7/3)
    const AxisBox bounds = piece.boundingBox();
    EXPECT_EQ(bounds.lowerLeft(), IntegerPoint(0, 0));
    EXPECT_EQ(bounds.upperRight(), IntegerPoint(7, 3));
    // Both ends off the grid, one below zero: rounded outward, not toward zero.
    const AxisBox offGrid = LinePiece(Line(-1, 0, -1, 1), Line(0, 0, 3, 1), Line(7, 0, 7, 1)).boundingBox();
    EXPECT_EQ(offGrid.lowerLeft(), IntegerPoint(-1, -1)); // start (-1, -1/3)
    EXPECT_EQ(offGrid.upperRight(), IntegerPoint(7, 3));
    const OctagonBox octagon = piece.boundingOctagon();
    EXPECT_EQ(octagon.boundingBox().upperRight(), IntegerPoint(7, 3));
    const auto shape = segment({0, 0}, {10, 4}).toConvexShape();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->dimension(), 1);
    EXPECT_TRUE(shape->contains(Point(IntegerPoint(5, 2))));
    EXPECT_FALSE(shape->contains(Point(IntegerPoint(5, 3))));
}

TEST(LinePiece, LineChains) {
    const auto chain = LineChain::create(std::vector<Line>{Line(0, 0, 0, 1), Line(0, 0, 1, 0), Line(5, 0, 5, 1)});
    const auto piece = LinePiece::fromPolyline(*chain, 1);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->endPoint(), Point(IntegerPoint(5, 0)));
    const auto back = piece->toLineChain();
    ASSERT_EQ(back->lineCount(), 3);
    EXPECT_TRUE(Line::sameLine(back->lines()[1], piece->carrierLine()));
}
