/*
 * Checks that a border shape with holes cut out of it answers alike in two ways: through its own
 * point queries and through the convex pieces it is split into. Small cases use numbers that can
 * be worked out by hand, while the seeded random cases compare against the outline, the hole
 * shapes or a plain reference split. The outlines of border and holes belong to the area, so
 * closed containment is kept apart from strict containment throughout.
 */
#include "PolygonFixtures.h"

#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace marrowick::geometry;
using namespace marrowick::geometry::fixtures;

namespace {

// Overlapping pieces are counted twice here, so the expected sum together with full coverage also
// shows that the pieces do not overlap.
double pieceArea(const AreaWithHoles& area) {
    double sum = 0.0;
    for (const auto& piece : area.pieces()) sum += piece->area();
    return sum;
}

bool coveredByPieces(const AreaWithHoles& area, IntegerPoint p) {
    const auto& pieces = area.pieces();
    return std::any_of(pieces.begin(), pieces.end(), [&](const auto& piece) { return piece->contains(Point(p)); });
}

// Uses the strict test, so a point on the seam between two pieces is inside neither and gives
// false. It can show that pieces keep out of a hole, not that they cover a spot.
bool insideAPiece(const AreaWithHoles& area, const RealPoint& q) {
    const auto& pieces = area.pieces();
    return std::any_of(pieces.begin(), pieces.end(), [&](const auto& piece) { return piece->containsInside(q); });
}

} // namespace

TEST(AreaWithHoles, WithoutHolesTheBorderPiecesStay) {
    SimplePolygonShapePtr l = polygon({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
    AreaWithHolesPtr area = AreaWithHoles::create(l, {});
    ASSERT_EQ(area->pieces().size(), l->pieces().size());
    // These are pointer comparisons: without holes the area hands on the border's own piece
    // objects in their order, not equal copies.
    for (std::size_t i = 0; i < l->pieces().size(); ++i) EXPECT_EQ(area->pieces()[i], l->pieces()[i]);
    EXPECT_EQ(area->dimension(), 2);
    EXPECT_EQ(area->boundingBox(), l->boundingBox());
    EXPECT_EQ(area->border(), l);
    EXPECT_TRUE(area->holes().empty());
}

TEST(AreaWithHoles, SquareWithSquareHole) {
    AreaWithHolesPtr ring = AreaWithHoles::create(box(0, 0, 30, 30), {box(10, 10, 20, 20)});
    ASSERT_FALSE(ring->pieces().empty());
    EXPECT_DOUBLE_EQ(pieceArea(*ring), 800.0);
    for (const auto& piece : ring->pieces()) {
        EXPECT_EQ(piece->dimension(), 2);
        EXPECT_FALSE(piece->containsInside(RealPoint(15, 15)));
    }
    for (int x = -1; x <= 31; ++x)
        for (int y = -1; y <= 31; ++y) {
            // The border is tested with closed bounds and the hole with open ones: (10, 15) on the
            // hole's outline is expected in the area, (11, 15) is not.
            bool expected = x >= 0 && x <= 30 && y >= 0 && y <= 30 && !(x > 10 && x < 20 && y > 10 && y < 20);
            ASSERT_EQ(ring->contains(Point(IntegerPoint(x, y))), expected) << x << "," << y;
            ASSERT_EQ(coveredByPieces(*ring, {x, y}), expected) << x << "," << y;
        }
    // A point on the hole's outline is contained, not strictly inside.
    EXPECT_TRUE(ring->contains(Point(IntegerPoint(10, 15))));
    EXPECT_FALSE(ring->containsInside(RealPoint(10, 15)));
    EXPECT_TRUE(ring->containsInside(RealPoint(5, 15)));
    EXPECT_FALSE(ring->containsInside(RealPoint(15, 15)));
    // From (14, 15) the left side of the hole is 4 away, the bottom and top 5 and the right 6, so
    // the nearest point is unambiguous.
    EXPECT_EQ(ring->nearestPoint(RealPoint(14, 15)), RealPoint(10, 15));
    EXPECT_EQ(ring->nearestPoint(RealPoint(5, 5)), RealPoint(5, 5));
}

TEST(AreaWithHoles, DegenerateHoleIsIgnored) {
    // Set up before the area exists, so a report is counted whether it comes from building the
    // area or from splitting it.
    DiagnosticsCapture capture;
    ShapePtr border = box(0, 0, 30, 30);
    AreaWithHolesPtr area = AreaWithHoles::create(border, {box(5, 5, 25, 5)});
    ASSERT_EQ(area->pieces().size(), 1u);
    EXPECT_EQ(area->pieces()[0]->boundingBox(), AxisBox(0, 0, 30, 30));
    EXPECT_EQ(capture.count(), 1u);
}

TEST(AreaWithHoles, CornersAndTransformations) {
    AreaWithHolesPtr area = AreaWithHoles::create(box(0, 0, 30, 30), {box(10, 10, 20, 20), box(22, 22, 25, 25)});
    // Four corners of the border come first, then four for each hole, so index 4 is the first
    // corner of the first hole.
    EXPECT_EQ(area->floatCorners().size(), 12u);
    EXPECT_EQ(area->floatCorners()[4], RealPoint(10, 10));
    EXPECT_EQ(area->translatedBy(Vector(IntegerVector(0, 0))), area);
    AreaWithHolesPtr moved = area->translatedBy(Vector(IntegerVector(5, -5)));
    EXPECT_EQ(moved->boundingBox(), AxisBox(5, -5, 35, 25));
    EXPECT_EQ(moved->holeShapes()[0]->boundingBox(), AxisBox(15, 5, 25, 15));
    // A quarter turn about the origin maps (x, y) to (-y, x): the second hole's y range 22 to 25
    // becomes the x range -25 to -22.
    AreaWithHolesPtr turned = area->turned90Degree(1, IntegerPoint(0, 0));
    EXPECT_EQ(turned->boundingBox(), AxisBox(-30, 0, 0, 30));
    EXPECT_EQ(turned->holeShapes()[1]->boundingBox(), AxisBox(-25, 22, -22, 25));
    AreaWithHolesPtr mirrored = area->mirroredAtXAxis(IntegerPoint(0, 0));
    EXPECT_EQ(mirrored->holeShapes()[0]->boundingBox(), AxisBox(10, -20, 20, -10));
    EXPECT_DOUBLE_EQ(pieceArea(*mirrored), 900.0 - 100.0 - 9.0);
    EXPECT_EQ(area->rotatedApprox(0.0, RealPoint(0, 0))->boundingBox(), area->boundingBox());
}

TEST(AreaWithHoles, StopCheckAbandonsTheSplit) {
    AreaWithHolesPtr area = AreaWithHoles::create(box(0, 0, 100, 100), {box(10, 10, 20, 20), box(40, 40, 50, 50)});
    int asked = 0;
    // The callback says stop on its third call and the split returns no value. The count staying
    // at 3 shows that it is not asked again.
    EXPECT_FALSE(area->splitToConvex([&] { return ++asked >= 3; }).has_value());
    EXPECT_EQ(asked, 3);
    // Nothing was cached: the next split runs to the end.
    auto pieces = area->splitToConvex([] { return false; });
    ASSERT_TRUE(pieces.has_value());
    EXPECT_EQ(pieces->size(), area->pieces().size());
    EXPECT_EQ(area->splitToConvex({})->size(), pieces->size());
}

TEST(AreaWithHoles, RandomHolesInAPolygon) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        std::vector<IntegerPoint> outline = skylinePolygon(random, 6, 40);
        SimplePolygonShapePtr border = polygon(outline);
        // Disjoint holes on a grid of cells, each well inside the outline.
        std::vector<ShapePtr> holes;
        double holeArea = 0.0;
        const AxisBox bounds = border->boundingBox();
        // A hole starts 2 into its 12-wide cell and is at most 8 wide, so it ends by x + 10 and
        // the next cell's hole starts at x + 14: holes never touch.
        for (int x = bounds.lowerLeft().x; x + 12 <= bounds.upperRight().x; x += 12)
            for (int y = bounds.lowerLeft().y; y + 12 <= bounds.upperRight().y; y += 12) {
                AxisBox cell(x + 2, y + 2, x + 2 + draw(random, 2, 8), y + 2 + draw(random, 2, 8));
                bool inside = true;
                for (int gx = cell.lowerLeft().x - 1; gx <= cell.upperRight().x + 1 && inside; ++gx)
                    for (int gy = cell.lowerLeft().y - 1; gy <= cell.upperRight().y + 1 && inside; ++gy)
                        inside = insideOrOn({gx, gy}, outline) && !onOutline({gx, gy}, outline);
                if (!inside || random.below(3) == 0) continue;
                if (random.below(2) == 0) {
                    holes.push_back(std::make_shared<const AxisBox>(cell));
                    holeArea += cell.area();
                } else {
                    // An octagon: the cell with its corners cut.
                    const IntegerPoint ll = cell.lowerLeft(), ur = cell.upperRight();
                    // The diagonal bounds limit x - y and x + y, each moved in by 1 from the
                    // corner it cuts. For a cell from (2, 2) to (6, 6) the lower bound of x - y is
                    // -3, which drops the upper left corner (2, 6) with -4.
                    OctagonBox octagon = OctagonBox(ll.x, ll.y, ur.x, ur.y, ll.x - ur.y + 1, ur.x - ll.y - 1,
                                                    ll.x + ll.y + 1, ur.x + ur.y - 1)
                                             .normalize();
                    holes.push_back(std::make_shared<const OctagonBox>(octagon));
                    holeArea += octagon.area();
                }
            }
        AreaWithHolesPtr area = AreaWithHoles::create(border, holes);
        // Plain subtraction is right only because the holes are disjoint and lie within the
        // border.
        EXPECT_NEAR(pieceArea(*area), border->area() - holeArea, 1e-6);
        for (int k = 0; k < 2000; ++k) {
            IntegerPoint p(draw(random, bounds.lowerLeft().x - 1, bounds.upperRight().x + 1),
                           draw(random, bounds.lowerLeft().y - 1, bounds.upperRight().y + 1));
            bool inHole = std::any_of(holes.begin(), holes.end(),
                                      [&](const ShapePtr& h) { return h->containsInside(Point(p)); });
            bool expected = insideOrOn(p, outline) && !inHole;
            ASSERT_EQ(area->contains(Point(p)), expected) << p.toString();
            ASSERT_EQ(coveredByPieces(*area, p), expected) << p.toString();
            // The pieces keep out of every hole's interior.
            RealPoint q(p.x + 0.5, p.y + 0.25);
            // The offsets 0.5 and 0.25 leave x, y, x - y and x + y all fractional, so q cannot lie
            // on a hole's outline and is clearly in or out.
            bool qInHole = std::any_of(holes.begin(), holes.end(), [&](const ShapePtr& h) {
                return h->containsInside(q);
            });
            if (qInHole) {
                ASSERT_FALSE(insideAPiece(*area, q)) << q.toString();
            }
        }
    }
}

// The split cuts only the pieces near each hole piece; the result must be the
// one of cutting every piece in turn, piece for piece and in order.
TEST(AreaWithHoles, SplitEqualsCuttingEveryPiece) {
    for (std::uint64_t seed = 1; seed <= 15; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        SimplePolygonShapePtr border = polygon(skylinePolygon(random, 5, 60));
        const AxisBox bounds = border->boundingBox();
        std::vector<ShapePtr> holes;
        for (int k = 0; k < 25; ++k) {
            int x = draw(random, bounds.lowerLeft().x, bounds.upperRight().x);
            int y = draw(random, bounds.lowerLeft().y, bounds.upperRight().y);
            int size = draw(random, 2, 30);
            switch (k % 3) {
            case 0: holes.push_back(box(x, y, x + size, y + draw(random, 2, 30))); break;
            case 1:
                holes.push_back(std::make_shared<const OctagonBox>(
                    OctagonBox(x, y, x + size, y + size, x - y - size + 1, x - y + size - 1, x + y + 1,
                               x + y + 2 * size - 1)
                        .normalize()));
                break;
            default:
                // An L, so its convex pieces cut one after another. A size of at least 2 keeps
                // size / 2 between 0 and size, and the notch does not vanish.
                holes.push_back(polygon({{x, y}, {x + size, y}, {x + size, y + size / 2}, {x + size / 2, y + size / 2},
                                         {x + size / 2, y + size}, {x, y + size}}));
            }
        }
        // The reference result: each convex piece of each hole in turn cuts the whole current
        // list, and the outcome replaces the list. Appending in list order is what makes the
        // index-by-index comparison below possible.
        std::vector<ConvexPolygonShapePtr> expected = border->convexPieces();
        for (const ShapePtr& hole : holes)
            for (const auto& cutter : hole->convexPieces()) {
                std::vector<ConvexPolygonShapePtr> next;
                for (const auto& piece : expected) AreaWithHoles::visitAreaPieces(*piece, *cutter, next);
                expected.swap(next);
            }
        AreaWithHolesPtr area = AreaWithHoles::create(border, holes);
        const auto& pieces = area->pieces();
        ASSERT_EQ(pieces.size(), expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->boundingBox(), expected[i]->boundingBox()) << i;
            EXPECT_EQ(pieces[i]->area(), expected[i]->area()) << i;
        }
    }
}

TEST(AreaWithHoles, PieceLimitStopsCuttingButKeepsTheArea) {
    // Every box hole adds two or three pieces: 5625 holes pass the limit.
    std::vector<ShapePtr> holes;
    for (int i = 0; i < 75; ++i)
        for (int j = 0; j < 75; ++j) holes.push_back(box(i * 10 + 2, j * 10 + 2, i * 10 + 6, j * 10 + 6));
    AreaWithHolesPtr area = AreaWithHoles::create(box(0, 0, 750, 750), holes);
    // Set up after create, so the one report counted below arises while pieces() does the split.
    DiagnosticsCapture capture;
    const auto& pieces = area->pieces();
    EXPECT_GE(pieces.size(), AreaWithHoles::PIECE_LIMIT);
    EXPECT_EQ(capture.count(), 1u);
    // Holes cut before the limit are open, later ones stay covered.
    EXPECT_FALSE(coveredByPieces(*area, {4, 4}));
    // (744, 744) is the centre of the last hole, from 742 to 746, which is reached after cutting
    // has stopped.
    EXPECT_TRUE(coveredByPieces(*area, {744, 744}));
    EXPECT_TRUE(coveredByPieces(*area, {1, 749}));
}

TEST(AreaWithHoles, VisitAreaPiecesDropsSlivers) {
    std::vector<ConvexPolygonShapePtr> pieces;
    // The cutter covers the shape completely: only zero-area pieces remain.
    AreaWithHoles::visitAreaPieces(AxisBox(0, 0, 10, 10), AxisBox(-1, -1, 11, 11), pieces);
    EXPECT_TRUE(pieces.empty());
    // The cutter leaves only the half left of x = 5. Strips of zero area on the other sides are
    // not added.
    AreaWithHoles::visitAreaPieces(AxisBox(0, 0, 10, 10), AxisBox(5, -1, 11, 11), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->boundingBox(), AxisBox(0, 0, 5, 10));
}
