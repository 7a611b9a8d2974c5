/*
 * Checks that dimensions and call-outs tied to design items follow those items when they move,
 * change size or are redrawn. A typical test writes the attachment's type word, lets the set-up
 * call record where the end sits relative to the item, changes the item, and then runs the update
 * and compares coordinates. That order matters, because the update works from what set-up recorded
 * before the change. Other tests cover the edge calculations underneath, the items that may be
 * tied at all, and the appearance bits of directional dimensions.
 */
#include "designbasics/dimensions/AttachedDimensions.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/DimensionItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builders of the outlines dimensions are tied to.
struct RectangleOutline {
    // Filled in by position throughout: the four sides, then the winding, the line width and
    // whether it is filled. Changing the order of these fields would silently change the meaning
    // of the initializers.
    int left, bottom, right, top;
    bool anticlockwise = true;
    int width = 20;
    bool filled = true;
};

// Replaces the outline in place, so positions of its earlier segments no longer belong to it.
// Anticlockwise the segments run bottom, right, top, left; clockwise they run left, top, right,
// bottom. Tests that choose a segment by index rely on this order.
void DrawRectangle(CShape& shape, const RectangleOutline& outline) {
    shape.DeleteAll();
    std::vector<CPoint> corners = {{outline.left, outline.bottom},
                                   {outline.right, outline.bottom},
                                   {outline.right, outline.top},
                                   {outline.left, outline.top}};
    // The start stays at the bottom-left corner and only the direction turns, so the closing
    // segment is the left side anticlockwise and the bottom side clockwise.
    if (!outline.anticlockwise) corners = {corners[0], corners[3], corners[2], corners[1]};
    shape.Start(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) shape.LineTo(corners[i]);
    shape.Close();
    shape.SetWidth(outline.width);
}

std::unique_ptr<CDesignShape> Rectangle(const RectangleOutline& outline) {
    auto shape = std::make_unique<CDesignShape>();
    DrawRectangle(*shape, outline);
    // The fill belongs to the design shape and not to the plain outline, so redrawing with
    // DrawRectangle leaves it as it was.
    shape->filled = outline.filled;
    return shape;
}

std::unique_ptr<CDesignShape> Circle(const CPoint& centre, int radius, int width, bool filled) {
    auto shape = std::make_unique<CDesignShape>();
    // Assigning through the base replaces just the outline part of the design shape. The width
    // follows afterwards so that the circle's own width does not overwrite it.
    static_cast<CShape&>(*shape) = CShape::Circle(centre, radius);
    shape->SetWidth(width);
    shape->filled = filled;
    return shape;
}

// A 1000 x 500 outline, anticlockwise from (0, 0), whose top-right corner
// is an arc of radius 100 about (900, 400).
std::unique_ptr<CDesignShape> RoundedCornerShape() {
    // Segments by index: 0 the bottom, 1 the right side, 2 the arc, 3 the top and 4 the closing
    // left side.
    auto shape = std::make_unique<CDesignShape>();
    shape->Start(CPoint(0, 0));
    shape->LineTo(CPoint(1000, 0));
    shape->LineTo(CPoint(1000, 400));
    // Angles count 100000 to the degree, so 9000000 is a quarter turn, anticlockwise from (1000,
    // 400) to (900, 500).
    shape->ArcTo(CPoint(900, 500), 9000000);
    shape->LineTo(CPoint(0, 500));
    shape->Close();
    shape->SetWidth(0);
    shape->filled = true;
    return shape;
}

double DistanceToOutline(const CShape& shape, const CPoint& p) {
    CLargePoint nearest;
    POSITION pos = nullptr;
    // The nearest point and its segment are by-products here; the returned distance is what
    // callers compare.
    return shape.NearPoint(CLargePoint(p), nearest, pos);
}

bool IsSegmentOf(const CShape& shape, POSITION segment) {
    // Compares positions without looking behind the one passed in, so a position whose segment has
    // been deleted can be asked about too.
    for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false))
        if (pos == segment) return true;
    return false;
}

// -- Edges -------------------------------------------------------------------

TEST(AttachedDimensionsTest, RequiredEdgeOfLinesAndOutlines) {
    // The outline is closed like the others. Clearing the fill is what makes the side depend on
    // the reference point instead of on inside and outside.
    auto openLine = Rectangle({0, 0, 1000, 500});
    openLine->filled = false;
    auto anticlockwise = Rectangle({0, 0, 1000, 500, true});
    auto clockwise = Rectangle({0, 0, 1000, 500, false});
    auto holder = Rectangle({0, 0, 1000, 1000});
    CDesignCutout hole;
    DrawRectangle(hole, {400, 400, 600, 600});
    // A cut-out has its copper outside its own outline, so its edge is moved the opposite way from
    // that of a filled shape.
    hole.cuts = holder.get();

    // The point moves by half the width at right angles to the angle. For width 40 at (500, 0) and
    // angle 0 the candidates are (500, -20) and (500, 20), and the reference (500, 300) makes the
    // second the nearer one. The reference (0, 0) is equally far from both, which is why the tie
    // rule is needed.
    struct Case {
        const char* name;
        CDesignItem* item;
        long width;
        CPoint point;
        int angle;
        bool nearer;
        bool anticlockwise;
        CPoint reference;
        CPoint expected;
    };
    const Case cases[] = {
        {"width 1 gives the point back", anticlockwise.get(), 1, {500, 0}, 0, true, true, {0, 0}, {500, 0}},
        {"width 0 gives the point back", openLine.get(), 0, {500, 0}, 0, true, true, {0, 0}, {500, 0}},
        {"nearer side of a line", openLine.get(), 40, {500, 0}, 0, true, true, {500, 300}, {500, 20}},
        {"farther side of a line", openLine.get(), 40, {500, 0}, 0, false, true, {500, 300}, {500, -20}},
        {"a tie takes angle - 90 when nearer", openLine.get(), 40, {500, 0}, 0, true, true, {0, 0}, {500, -20}},
        {"a tie takes angle + 90 when farther", openLine.get(), 40, {500, 0}, 0, false, true, {0, 0}, {500, 20}},
        // Filled outlines: the outer side whatever the reference says.
        {"anticlockwise filled bottom edge", anticlockwise.get(), 40, {500, 0}, 0, true, true, {500, 300}, {500, -20}},
        {"anticlockwise filled right edge", anticlockwise.get(), 40, {1000, 250}, 9000000, false, true, {500, 250},
         {1020, 250}},
        {"clockwise filled bottom edge", clockwise.get(), 40, {500, 0}, 18000000, true, false, {500, 300}, {500, -20}},
        {"clockwise filled left edge", clockwise.get(), 40, {0, 250}, 9000000, true, false, {500, 250}, {-20, 250}},
        // A cut-out's edge lies on the side of its hole.
        {"cut-out bottom edge", &hole, 40, {500, 400}, 0, true, true, {500, 0}, {500, 420}},
    };
    for (const Case& c : cases) {
        CPoint point = c.point;
        CAngle angle(c.angle);
        EXPECT_EQ(GetRequiredEdge(c.item, c.width, point, angle, c.nearer, c.anticlockwise, c.reference), c.expected)
            << c.name;
    }
}

TEST(AttachedDimensionsTest, RequiredSegmentEdgeLiesOutsideFilledOutlines) {
    auto anticlockwise = Rectangle({0, 0, 1000, 500, true, 40});
    auto clockwise = Rectangle({0, 0, 1000, 500, false, 40});
    auto circle = Circle({0, 0}, 1000, 40, true);
    auto line = Rectangle({0, 0, 1000, 500, true, 40, false});

    // Here the function takes the direction from the segment instead of receiving an angle. The
    // horizontal and vertical flags force the offset along one axis: from (0, 1) with width 40,
    // the vertical case goes down by 20 to (0, -19).
    struct Case {
        const char* name;
        CDesignShape* shape;
        int segment; // index in the outline
        CPoint point;
        bool nearer, horizontal, vertical;
        CPoint reference;
        CPoint expected;
    };
    const Case cases[] = {
        {"anticlockwise bottom", anticlockwise.get(), 0, {500, 0}, true, false, false, {500, 300}, {500, -20}},
        {"anticlockwise top", anticlockwise.get(), 2, {500, 500}, true, false, false, {500, 0}, {500, 520}},
        {"clockwise bottom", clockwise.get(), 3, {500, 0}, true, false, false, {500, 300}, {500, -20}},
        {"clockwise right", clockwise.get(), 2, {1000, 250}, true, false, false, {0, 250}, {1020, 250}},
        {"circle arc", circle.get(), 0, {0, 1000}, true, false, false, {0, 0}, {0, 1020}},
        {"open outline, nearer", line.get(), 0, {500, 0}, true, false, false, {500, 300}, {500, 20}},
        {"open outline, farther", line.get(), 0, {500, 0}, false, false, false, {500, 300}, {500, -20}},
        // At a vertex both directions are tried; the one away from the outline
        // wins.
        {"vertex, horizontal", anticlockwise.get(), 0, {0, 0}, true, true, false, {1000, 0}, {-20, 0}},
        {"vertex, vertical", anticlockwise.get(), 0, {0, 1}, true, false, true, {0, 500}, {0, -19}},
        {"vertex at the far end", anticlockwise.get(), 0, {1000, 0}, true, true, false, {0, 0}, {1020, 0}},
    };
    for (const Case& c : cases) {
        POSITION pos = c.shape->FirstPosn();
        // Steps along the outline from its first segment, so the index means a different side for
        // each winding: the bottom is 0 anticlockwise and 3 clockwise.
        for (int i = 0; i < c.segment; ++i) pos = c.shape->NextPosn(pos, false);
        CPoint point = c.point;
        const CPoint edge =
            GetRequiredSegmentEdge(c.shape, pos, point, c.nearer, c.shape->IsAntiClockwise(), c.reference,
                                   c.horizontal, c.vertical);
        EXPECT_EQ(edge, c.expected) << c.name;
        // For filled outlines the result is also tested against the shape itself, independently of
        // the expected coordinates. Unfilled ones are left out, since their nearer side may well
        // lie within the outline.
        if (c.shape->filled) EXPECT_FALSE(c.shape->Contains(edge, false)) << c.name << ": lies inside";
    }
}

TEST(AttachedDimensionsTest, StaleSegmentPositionGivesThePointBack) {
    auto shape = Rectangle({0, 0, 1000, 500});
    // Both outlines have the same coordinates, so only the identity of the position can tell that
    // the segment is foreign.
    auto other = Rectangle({0, 0, 1000, 500});
    CPoint point(500, 0);
    // A position of another outline is not one of this outline's segments.
    EXPECT_EQ(GetRequiredSegmentEdge(shape.get(), other->FirstPosn(), point, true, true, {0, 0}, false, false),
              point);
}

// -- Linear dimensions ---------------------------------------------------------

struct LinearFixture {
    // Kind 1 measures along x and kind 2 along y. The start of the dimension is its from point and
    // the end its to point.
    CLinearDimension dimension;
    explicit LinearFixture(int kind, CPoint from = {0, 250}, CPoint to = {3000, 250}) {
        dimension.dimensionKind = kind;
        dimension.from = from;
        dimension.to = to;
    }
    // Ties one end the way the tests need it: type word first, then set-up. The segment only
    // contributes its flag to the type word and is not handed to set-up, so the end point must
    // already lie on or near the segment that is meant.
    CAttachment* Tie(bool start, CDesignItem* item, UINT typeWord, POSITION segment = nullptr) {
        CAttachment* a = start ? dimension.AttachStart() : dimension.AttachEnd();
        CDesignItem* target = item;
        // This call may replace the target, turning a pad of a symbol instance into the instance.
        // Set-up therefore has to come after it and use the target rather than the item.
        a->SetTypeWord(typeWord | GetDimensionAttachedInfo(0, segment, target));
        SetupDimensionAttachment(&dimension, a, target, start);
        return a;
    }
};

TEST(AttachedDimensionsTest, HorizontalEdgesFollowAMovedOutline) {
    // Both windings must give the same result, because the outer side is found from the winding
    // and an error there would swap the inner and outer edges.
    for (bool anticlockwise : {true, false}) {
        auto shape = Rectangle({0, 0, 1000, 500, anticlockwise, 20});
        LinearFixture f(1, {0, 250}, {1000, 250});
        f.Tie(true, shape.get(), 1);
        f.Tie(false, shape.get(), 2);
        ASSERT_EQ(UpdateAttachedDimension(&f.dimension, true), shape.get());
        ASSERT_EQ(UpdateAttachedDimension(&f.dimension, false), shape.get());
        // The outer edges of the outline's drawn line.
        EXPECT_EQ(f.dimension.from.x, -10) << anticlockwise;
        EXPECT_EQ(f.dimension.to.x, 1010) << anticlockwise;

        // Farther than half the outline's width: each end keeps its own side.
        shape->ShiftBy(CPoint(700, 300));
        UpdateAttachedDimension(&f.dimension, true);
        UpdateAttachedDimension(&f.dimension, false);
        // The sides now lie at 700 and 1700, and half the line width of 20 is added outwards,
        // giving 690 and 1710.
        EXPECT_EQ(f.dimension.from.x, 690) << anticlockwise;
        EXPECT_EQ(f.dimension.to.x, 1710) << anticlockwise;
        EXPECT_EQ(f.dimension.to.x - f.dimension.from.x, 1020);
    }
}

TEST(AttachedDimensionsTest, VerticalEdgesAndCircleCentres) {
    auto shape = Rectangle({0, 0, 1000, 500, true, 20});
    LinearFixture f(2, {500, 0}, {500, 500});
    // Type 1 is the near edge and type 2 the far one; for a vertical dimension they are the bottom
    // and top, each pushed out by 10.
    f.Tie(true, shape.get(), 1);
    f.Tie(false, shape.get(), 2);
    UpdateAttachedDimension(&f.dimension, true);
    UpdateAttachedDimension(&f.dimension, false);
    EXPECT_EQ(f.dimension.from.y, -10);
    EXPECT_EQ(f.dimension.to.y, 510);

    auto circle = Circle({2000, 2000}, 300, 0, true);
    LinearFixture c(1, {2000, 2000}, {5000, 2000});
    // Type 3 ties to the centre. Both coordinates follow, although the dimension measures only
    // along x: (2000, 2000) plus (-100, 50).
    c.Tie(true, circle.get(), 3);
    circle->ShiftBy(CPoint(-100, 50));
    UpdateAttachedDimension(&c.dimension, true);
    EXPECT_EQ(c.dimension.from, CPoint(1900, 2050));
}

TEST(AttachedDimensionsTest, SegmentAttachmentFollowsTheSegment) {
    // With width 0 the edge and the centre line coincide, so the numbers below show only the
    // movement along the segment.
    auto shape = Rectangle({0, 0, 1000, 500, true, 0});
    const POSITION bottom = shape->FirstPosn();
    LinearFixture f(2, {300, 0}, {300, 2000});
    CAttachment* a = f.Tie(true, shape.get(), 0, bottom);
    // Set-up found the segment from the end point. It records the vertex to count from and the
    // distance to it, here 300 from (0, 0).
    EXPECT_EQ(a->GetSegmentPosition(), bottom);
    EXPECT_TRUE(a->IsAtStart());
    EXPECT_EQ(a->GetDistance(), 300);

    shape->ShiftBy(CPoint(50, 80));
    UpdateAttachedDimension(&f.dimension, true);
    // The recorded vertex moved to (50, 80), and 300 further along the bottom side is x 350.
    EXPECT_EQ(f.dimension.from, CPoint(350, 80));
    // The segment grows at its far end: the point keeps its distance from
    // the recorded vertex.
    shape->SetSegmentEnd(bottom, CPoint(1450, 80));
    UpdateAttachedDimension(&f.dimension, true);
    EXPECT_EQ(f.dimension.from, CPoint(350, 80));
    // Shorter than the distance: the other end.
    shape->SetSegmentEnd(bottom, CPoint(250, 80));
    UpdateAttachedDimension(&f.dimension, true);
    // The segment now runs from x 50 to x 250 and is 200 long, less than the recorded 300, so the
    // point stops at its far end.
    EXPECT_EQ(f.dimension.from, CPoint(250, 80));
}

TEST(AttachedDimensionsTest, StaleSegmentIsSnappedAgain) {
    auto shape = Rectangle({0, 0, 1000, 500, true, 0});
    LinearFixture f(2, {300, 0}, {300, 2000});
    // The attachment keeps a position into this outline, which the redrawing below makes useless.
    // The update has to notice that without using it and pick a segment of the new outline.
    CAttachment* a = f.Tie(true, shape.get(), 0, shape->FirstPosn());
    // The outline is drawn anew: every segment the attachment knew is gone.
    DrawRectangle(*shape, {0, 100, 1000, 600, true, 0});
    UpdateAttachedDimension(&f.dimension, true);
    EXPECT_TRUE(IsSegmentOf(*shape, a->GetSegmentPosition()));
    // The exact place along the outline is left open; a tolerance of one unit allows for rounding
    // to whole coordinates.
    EXPECT_LE(DistanceToOutline(*shape, f.dimension.from), 1.0);
}

TEST(AttachedDimensionsTest, EdgeOnSegmentOfFilledOutline) {
    auto shape = Rectangle({0, 0, 1000, 500, true, 40});
    LinearFixture f(2, {300, 500}, {300, 2000});
    // Two steps from the bottom side lead to the top side, where the end point (300, 500) lies.
    POSITION top = shape->NextPosn(shape->NextPosn(shape->FirstPosn(), false), false);
    f.Tie(true, shape.get(), 2, top);
    shape->ShiftBy(CPoint(0, 100));
    UpdateAttachedDimension(&f.dimension, true);
    // The top side moves from 500 to 600, and half the width of 40 puts the outer edge at 620.
    EXPECT_EQ(f.dimension.from, CPoint(300, 620));
}

TEST(AttachedDimensionsTest, CornerWithinTwoUnitsMovesToTheNeighbouringEdge) {
    struct Case {
        const char* name;
        int kind;
        // A horizontal dimension needs an edge that fixes x. The bottom side runs along x and
        // cannot, so the point goes to the left side at x 0 and keeps its height of 1 above the
        // corner, which is y 101 after the move. A vertical dimension can stay on the bottom side
        // and keeps x 1.
        CPoint expected; // after the outline moved up by 100
    };
    // The point lies 1 unit from the bottom-left corner on the bottom edge.
    const Case cases[] = {
        {"horizontal: the bottom edge cannot measure, the left edge holds it", 1, {0, 101}},
        {"vertical: the bottom edge measures", 2, {1, 100}},
    };
    for (const Case& c : cases) {
        auto shape = Rectangle({0, 0, 1000, 500, true, 0});
        LinearFixture f(c.kind, {1, 0}, {3000, 3000});
        f.Tie(true, shape.get(), 0, shape->FirstPosn());
        shape->ShiftBy(CPoint(0, 100));
        UpdateAttachedDimension(&f.dimension, true);
        EXPECT_EQ(f.dimension.from, c.expected) << c.name;
    }
}

TEST(AttachedDimensionsTest, InstanceAndPadEnds) {
    CSymbolInstance instance(nullptr, nullptr);
    instance.SetPosition(CPoint(1000, 1000));
    LinearFixture f(1, {0, 0}, {1200, 1100});
    f.dimension.SetArrowOffset(400);
    CAttachment* a = f.Tie(false, &instance, 0);
    // The offset is the end point less the instance's position, (1200, 1100) - (1000, 1000). The
    // update adds it to the new position, which gives (1700, 1150) below.
    EXPECT_EQ(a->GetOffset(), CPoint(200, 100));
    instance.SetPosition(CPoint(1500, 1050));
    ASSERT_EQ(UpdateAttachedDimension(&f.dimension, false), &instance);
    EXPECT_EQ(f.dimension.to, CPoint(1700, 1150));
    // The end moved up by 50: the dimension line stays where it was.
    EXPECT_EQ(f.dimension.GetArrowOffset(), 350);

    // The pad is 400 square with a drill of 100, so its edges lie 200 and the sides of the drill
    // 50 either way from the centre at x 5000.
    CPadStyle style("P", CPadShapeValues{CPadStyle::kRectangle, 400, 400, 0, 0}, 100, true);
    CMountingHole hole;
    hole.SetStyle(&style);
    hole.SetPosition(CPoint(5000, 0));
    struct Case {
        const char* name;
        UINT type;
        CPoint expected;
    };
    const Case cases[] = {
        {"drill position", 6, {5000, 0}},
        {"near edge of the pad", 1, {4800, -200}},
        {"far edge of the pad", 2, {5200, -200}},
        {"near side of the drill", 4, {4950, 0}},
        {"far side of the drill", 5, {5050, 0}},
        {"the item's position", 0, {5000, 0}},
    };
    for (const Case& c : cases) {
        // The other end is at x 0, so the near edges are those with the smaller x.
        LinearFixture p(1, {0, 0}, {4900, 0});
        p.Tie(false, &hole, c.type);
        UpdateAttachedDimension(&p.dimension, false);
        // Only x is compared, since that is what a horizontal dimension measures; the y values in
        // the table are not checked.
        EXPECT_EQ(p.dimension.to.x, c.expected.x) << c.name;
    }
}

TEST(AttachedDimensionsTest, NothingToUpdate) {
    LinearFixture f(1);
    EXPECT_EQ(UpdateAttachedDimension(&f.dimension, true), nullptr);
    // Creating the attachment is not enough: without an item tied to it there is nothing to
    // follow, and the update returns null as it does for an end that has no attachment.
    f.dimension.AttachStart();
    EXPECT_EQ(UpdateAttachedDimension(&f.dimension, true), nullptr);
    EXPECT_EQ(UpdateAttachedDimension(nullptr, true), nullptr);
}

// -- Radial dimensions -----------------------------------------------------------

TEST(AttachedDimensionsTest, RadialFollowsCirclesAndPads) {
    // The line is 20 wide, so the edge of a circle of radius 500 lies at 510 outside or 490
    // inside. A filled circle is measured at its outer edge for near and far alike, while the near
    // edge of an unfilled one is the inner edge.
    struct Case {
        const char* name;
        UINT type;
        bool filled;
        int radius;
        bool outside;
    };
    const Case cases[] = {
        {"centre", 3, true, 500, false},
        {"near edge of a filled circle: outside", 1, true, 510, true},
        {"far edge", 2, true, 510, true},
        {"near edge of an open circle: inside", 1, false, 490, false},
    };
    for (const Case& c : cases) {
        auto circle = Circle({1000, 1000}, 500, 20, c.filled);
        CRadialDimension d;
        d.ChangeArc(CPoint(1000, 1000), 500, CAngle(0), CAngle(0), true);
        CAttachment* a = d.AttachEnd();
        a->SetType(c.type);
        SetupDimensionAttachment(&d, a, circle.get(), false);
        circle->ShiftBy(CPoint(300, -200));
        // The attachment was made at the end, yet asking for the start finds it as well: a radial
        // dimension answers to its one attachment whichever flag is given.
        ASSERT_EQ(UpdateAttachedDimension(&d, true), circle.get()) << c.name;
        EXPECT_EQ(d.GetStartPoint(), CPoint(1300, 800)) << c.name;
        EXPECT_EQ(d.GetRadius(), c.radius) << c.name;
        // The bit 0x100 records that the edge lies outside, so it has to change together with the
        // radius.
        EXPECT_EQ((d.GetAppearance() & 0x100) != 0, c.outside) << c.name;
    }

    // An outline that is no circle, tied to none of its segments: the
    // dimension keeps its own arc.
    auto square = Rectangle({0, 0, 100, 100});
    CRadialDimension kept;
    kept.ChangeArc(CPoint(40, 60), 30, CAngle(0), CAngle(0), true);
    // Type 3 asks for a centre, which this outline cannot supply without a segment flag. The
    // dimension must not take an invented arc, so neither centre nor radius changes when the
    // square moves.
    kept.AttachEnd()->SetType(3);
    SetupDimensionAttachment(&kept, kept.GetEndAttachment(), square.get(), false);
    square->ShiftBy(CPoint(500, 0));
    UpdateAttachedDimension(&kept, false);
    EXPECT_EQ(kept.GetStartPoint(), CPoint(40, 60));
    EXPECT_EQ(kept.GetRadius(), 30);

    // An edited circle: the dimension takes its new radius.
    auto circle = Circle({0, 0}, 500, 0, true);
    CRadialDimension edited;
    edited.AttachEnd()->SetType(3);
    SetupDimensionAttachment(&edited, edited.GetEndAttachment(), circle.get(), false);
    // Only the outline is exchanged, while the design shape stays the same object, so the
    // attachment still refers to it. The update reads centre and radius anew instead of shifting
    // the old values.
    static_cast<CShape&>(*circle) = CShape::Circle(CPoint(10, 20), 750);
    UpdateAttachedDimension(&edited, false);
    EXPECT_EQ(edited.GetStartPoint(), CPoint(10, 20));
    EXPECT_EQ(edited.GetRadius(), 750);

    CPadStyle style("P", CPadShapeValues{CPadStyle::kRound, 600, 0, 0, 0}, 250, true);
    CMountingHole hole;
    hole.SetStyle(&style);
    hole.SetPosition(CPoint(-400, 0));
    // Type 0 takes the pad and type 6 the drill: half of 600 is 300 and half of 250 is 125.
    for (UINT type : {0u, 6u}) {
        CRadialDimension d;
        d.AttachEnd()->SetType(type);
        SetupDimensionAttachment(&d, d.GetEndAttachment(), &hole, false);
        UpdateAttachedDimension(&d, false);
        EXPECT_EQ(d.GetStartPoint(), CPoint(-400, 0));
        EXPECT_EQ(d.GetRadius(), type == 6 ? 125 : 300);
    }
}

TEST(AttachedDimensionsTest, RadiusSnapsToArcCentresWithinTwentyUnits) {
    // The point (915, 388) is about 19.2 from the arc's centre, just within the limit. (500, 3)
    // has no centre near, so the bottom side is used as if it were a diameter: centre at its
    // middle, radius half of 1000. (1000, 399) is next to a vertex shared by the right side and
    // the arc.
    struct Case {
        const char* name;
        CPoint arrowEnd;
        CPoint centre;
        int radius;
    };
    const Case cases[] = {
        {"an arc centre within 20 units", {915, 388}, {900, 400}, 100},
        {"no centre near: the nearest vertex's straight segment", {500, 3}, {500, 0}, 500},
        {"the vertex of an arc: the arc is preferred", {1000, 399}, {900, 400}, 100},
    };
    for (const Case& c : cases) {
        auto shape = RoundedCornerShape();
        CRadialDimension d;
        // A radius of 0 leaves centre and arrow end at the same point, so this one point decides
        // what the dimension snaps to.
        d.ChangeArc(c.arrowEnd, 0, CAngle(0), CAngle(0), true);
        CAttachment* a = d.AttachEnd();
        CDesignItem* item = shape.get();
        // The first segment is passed only to obtain the segment flag. It is the bottom side in
        // each case, yet two cases end up on the arc, so the choice comes from the dimension's
        // point.
        a->SetTypeWord(3 | GetDimensionAttachedInfo(0, shape->FirstPosn(), item));
        SetupDimensionAttachment(&d, a, item, false);
        UpdateAttachedDimension(&d, false);
        EXPECT_EQ(d.GetStartPoint(), c.centre) << c.name;
        EXPECT_EQ(d.GetRadius(), c.radius) << c.name;
    }
}

// -- Angular dimensions ----------------------------------------------------------

TEST(AttachedDimensionsTest, AngularLinesFollowTheirItems) {
    CSymbolInstance instance(nullptr, nullptr);
    instance.SetPosition(CPoint(100, 100));
    CAngularDimension d;
    // The first two points are one line and the last two the other. The start attachment governs
    // the first line and the end attachment the second.
    d.SetLines({0, 0}, {1000, 0}, {0, 0}, {0, 1000});
    CAttachment* a = d.AttachStart();
    SetupDimensionAttachment(&d, a, &instance, true);
    instance.SetPosition(CPoint(150, 400));
    ASSERT_EQ(UpdateAttachedDimension(&d, true), &instance);
    CPoint a1, a2, b1, b2;
    d.GetLines(a1, a2, b1, b2);
    // The instance moved by (50, 300), and both points of the tied line shift by that amount, so
    // its direction is kept.
    EXPECT_EQ(a1, CPoint(50, 300));
    EXPECT_EQ(a2, CPoint(1050, 300));
    EXPECT_EQ(b1, CPoint(0, 0)); // the other line stays

    // A line whose point sits on a straight segment moves along the line to
    // where the moved segment crosses it.
    auto wall = Rectangle({500, -500, 800, 500, true, 0});
    // The last segment is the closing one, which for an anticlockwise rectangle is the left side
    // at x 500.
    POSITION left = wall->LastPosn();
    CAngularDimension e;
    // Tied by the middle of the line, which lies nearest to the left side.
    e.SetLines({2000, 0}, {2000, 1000}, {500, 0}, {650, 0});
    CAttachment* b = e.AttachEnd();
    CDesignItem* item = wall.get();
    b->SetTypeWord(GetDimensionAttachedInfo(0, left, item));
    SetupDimensionAttachment(&e, b, item, false);
    wall->ShiftBy(CPoint(200, 0));
    UpdateAttachedDimension(&e, false);
    e.GetLines(a1, a2, b1, b2);
    // The wall now stands at x 700, and the line along y 0 meets it at (700, 0). Only the point
    // that sat on the wall moves; the other stays at (650, 0), even though the wall has passed it.
    EXPECT_EQ(b1, CPoint(700, 0));
    EXPECT_EQ(b2, CPoint(650, 0));
}

TEST(AttachedDimensionsTest, AngularLinesFromASegment) {
    auto shape = RoundedCornerShape();
    // Both lines of the dimension come from a single segment. They share one common point and end
    // at the segment's two ends: an arc gives its centre, a straight segment its midpoint, here
    // (1000, 200) between (1000, 0) and (1000, 400).
    struct Case {
        const char* name;
        int segment;
        CPoint common;
        CPoint start, end;
        bool midpointFlag;
    };
    const Case cases[] = {
        {"arc: the centre", 2, {900, 400}, {1000, 400}, {900, 500}, false},
        {"straight: the midpoint", 1, {1000, 200}, {1000, 0}, {1000, 400}, true},
    };
    for (const Case& c : cases) {
        POSITION pos = shape->FirstPosn();
        for (int i = 0; i < c.segment; ++i) pos = shape->NextPosn(pos, false);
        CAngularDimension d;
        const CPoint onSegment = shape->GetSegment(pos).Start();
        // These lines are only placeholders away from the expected result, so the comparisons
        // below pass only if the update replaces all four points.
        d.SetLines(onSegment, onSegment + CPoint(10, 10), {0, 0}, {0, 10});
        CAttachment* a = d.AttachStart();
        a->SetTypeWord(CAttachment::kOnSegment | CAttachment::kAngularLines);
        a->SetDesignItem(shape.get());
        // The segment is recorded by hand instead of through set-up, with its start as the
        // reference vertex and a distance of 0.
        a->SetSegmentInfo(pos, true, 0);
        UpdateAttachedDimension(&d, true);
        CPoint a1, a2, b1, b2;
        d.GetLines(a1, a2, b1, b2);
        EXPECT_EQ(a1, c.common) << c.name;
        EXPECT_EQ(b1, c.common) << c.name;
        EXPECT_EQ(a2, c.start) << c.name;
        EXPECT_EQ(b2, c.end) << c.name;
        // The update itself sets the midpoint flag on the attachment, so that a straight segment
        // can later be told from an arc.
        EXPECT_EQ((a->GetFlags() & CAttachment::kAngularMidpoint) != 0, c.midpointFlag) << c.name;
    }
}

TEST(AttachedDimensionsTest, AngularSetUpPoints) {
    CSymbolInstance instance(nullptr, nullptr);
    instance.SetPosition(CPoint(0, 0));
    // The instance stands at the origin, so the recorded offset equals the point that set-up
    // chose. A new dimension and attachment for each call keep the results independent.
    auto offsetFor = [&](UINT flags, bool start) {
        CAngularDimension d;
        d.SetLines({0, 0}, {1000, 0}, {0, 0}, {0, 1000});
        CAttachment a;
        a.SetTypeWord(flags);
        SetupDimensionAttachment(&d, &a, &instance, start);
        return a.GetOffset();
    };
    // On a symbol instance the lines' common points.
    EXPECT_EQ(offsetFor(0, true), CPoint(0, 0));
    EXPECT_EQ(offsetFor(0, false), CPoint(0, 0));

    // Elsewhere: the middle of the line, or halfway round the angle.
    CBus bus;
    CAngularDimension d;
    d.SetLines({0, 0}, {1000, 0}, {0, 0}, {0, 1000});
    CAttachment a;
    SetupDimensionAttachment(&d, &a, &bus, false);
    EXPECT_EQ(a.GetOffset(), CPoint(0, 0));
    EXPECT_EQ(d.GetMeasurementAngle().Value(), 9000000);
    d.SetAntiClockwise(false);
    // Turning the direction measures the rest of the circle: 360 less 90 degrees is 270, or
    // 27000000.
    EXPECT_EQ(d.GetMeasurementAngle().Value(), 27000000);
}

// -- Call-outs ---------------------------------------------------------------------

TEST(AttachedDimensionsTest, CallOutFollowsItsItem) {
    CSymbolInstance instance(nullptr, nullptr);
    instance.SetPosition(CPoint(1000, 1000));
    CCallOut callOut;
    callOut.SetPosition(CPoint(1100, 1000));
    callOut.SetTextPosition(CPoint(3000, 3000));
    CAttachment* a = callOut.Attach();
    SetupCalloutAttachment(&callOut, a, &instance);
    // The offset is taken from the call-out's own position and not from its text: 1100 - 1000
    // along x and nothing along y.
    EXPECT_EQ(a->GetOffset(), CPoint(100, 0));

    instance.SetPosition(CPoint(1500, 1200));
    ASSERT_TRUE(UpdateAttachedCallOut(&callOut));
    EXPECT_EQ(callOut.GetPosition(), CPoint(1600, 1200));
    EXPECT_EQ(callOut.GetTextPosition(), CPoint(3000, 3000)); // the leader stretches
    EXPECT_EQ(callOut.CountUpdates(), 1);

    // Locked with the shift bit: the whole call-out moves by the change.
    const int previous = CDesignItem::m_LockWorkspace;
    CDesignItem::m_LockWorkspace = CWorkspace::Allocate();
    callOut.Workspace().SetValue(CDesignItem::m_LockWorkspace, 0x4000, false);
    instance.SetPosition(CPoint(1000, 1000));
    ASSERT_TRUE(UpdateAttachedCallOut(&callOut));
    EXPECT_EQ(callOut.GetPosition(), CPoint(1100, 1000));
    // The position goes from (1600, 1200) to (1100, 1000), a change of (-500, -200), and the same
    // change takes the text from (3000, 3000) to (2500, 2800).
    EXPECT_EQ(callOut.GetTextPosition(), CPoint(2500, 2800));
    CWorkspace::Free(CDesignItem::m_LockWorkspace);
    CDesignItem::m_LockWorkspace = previous;

    CCallOut free;
    EXPECT_FALSE(UpdateAttachedCallOut(&free));
    EXPECT_FALSE(UpdateAttachedCallOut(nullptr));
}

TEST(AttachedDimensionsTest, CallOutOnAnOutline) {
    auto shape = Rectangle({0, 0, 1000, 500, true, 0});
    // Without a segment: the outline's nearest point to the text.
    CCallOut loose;
    loose.SetPosition(CPoint(0, 0));
    loose.SetTextPosition(CPoint(400, -300));
    SetupCalloutAttachment(&loose, loose.Attach(), shape.get());
    shape->ShiftBy(CPoint(0, 100));
    ASSERT_TRUE(UpdateAttachedCallOut(&loose));
    // The outline's bottom side now lies at y 100, and straight above the text at x 400 is its
    // nearest point. The call-out's former position (0, 0) plays no part.
    EXPECT_EQ(loose.GetPosition(), CPoint(400, 100));

    // On a segment: the recorded place.
    CCallOut tied;
    tied.SetPosition(CPoint(1000, 350));
    CAttachment* a = tied.Attach();
    CDesignItem* item = shape.get();
    // The first segment is the bottom side, but the call-out sits on the right side at x 1000. The
    // position passed serves only to set the segment flag; set-up finds the side from the
    // call-out's position.
    a->SetTypeWord(GetDimensionAttachedInfo(0, shape->FirstPosn(), item));
    SetupCalloutAttachment(&tied, a, item);
    shape->ShiftBy(CPoint(-200, 0));
    ASSERT_TRUE(UpdateAttachedCallOut(&tied));
    // The right side moved from x 1000 to 800, and the place 250 above its lower corner at y 100
    // is still y 350.
    EXPECT_EQ(tied.GetPosition(), CPoint(800, 350));
}

// -- Predicates and appearance ------------------------------------------------------

TEST(AttachedDimensionsTest, WhatDimensionsAndCallOutsMayBeTiedTo) {
    CSymbolInstance instance(nullptr, nullptr);
    CPad padOfInstance(&instance);
    CBus bus;
    CTextPosition text;
    CCallOut callOut;
    CCallOutShape callOutShape;
    CDimension dimension;
    CDimensionArrow arrow;
    CDimensionLine line;
    CJunction boardJunction;
    CJunction pageJunction;
    // Any pointer other than null marks the junction as belonging to a schematic page. This one
    // does not point to a real page and must never be followed.
    pageJunction.page = reinterpret_cast<CPage*>(&pageJunction);
    CNet net("N");
    CConnection* connection = net.AddConnection(1, nullptr, nullptr);
    CVia via;
    CTeardrop teardrop;
    COrigin origin;
    CDesignShape shape;
    // A pad without a parent is a free pad. It may be tied in its own right, while the pad of an
    // instance stands for its instance when tied.
    CPad freePad(nullptr);
    CTrack track;
    struct Case {
        const char* name;
        CDesignItem* item;
        bool allowed;
    };
    const Case cases[] = {
        {"no item", nullptr, false},
        {"symbol instance", &instance, true},
        {"pad of a symbol instance", &padOfInstance, true},
        {"bus", &bus, true},
        {"text position", &text, false},
        {"call-out", &callOut, false},
        {"call-out shape", &callOutShape, false},
        {"dimension", &dimension, false},
        {"dimension arrow", &arrow, false},
        {"dimension line", &line, false},
        {"junction of a board", &boardJunction, false},
        {"junction of a schematic", &pageJunction, true},
        {"connection", connection, false},
        {"via", &via, false},
        {"teardrop", &teardrop, false},
        {"origin", &origin, false},
        {"design shape", &shape, true},
        {"free pad", &freePad, true},
        {"track", &track, true},
    };
    for (const Case& c : cases) EXPECT_EQ(CanAttachDimensionOrCallout(c.item), c.allowed) << c.name;
}

TEST(AttachedDimensionsTest, AttachedInfoAndAttachedEnds) {
    CSymbolInstance instance(nullptr, nullptr);
    CPad pad(&instance);
    CDesignShape shape;
    shape.Start(CPoint(0, 0));
    // The call needs a real segment position, which is why the shape gets one line; its
    // coordinates do not matter here.
    const POSITION segment = shape.LineTo(CPoint(10, 0));
    struct Case {
        const char* name;
        CDesignItem* item;
        int flags;
        POSITION segment;
        UINT expected;
        // The item is passed by reference and may be replaced. For a pad of an instance, 0x20005
        // is reduced to 0x20000 and the item becomes the instance; the segment adds nothing in
        // that case, as it does for the instance itself.
        CDesignItem* becomes;
    };
    const Case cases[] = {
        {"pad of an instance keeps only 0x20000", &pad, 0x20005, segment, 0x20000, &instance},
        {"instance without 0x20000", &instance, 0x5, segment, 0, &instance},
        {"segment adds 0x10000", &shape, 0x2, segment, 0x10002, &shape},
        {"no segment: unchanged", &shape, 0x2, nullptr, 0x2, &shape},
    };
    for (const Case& c : cases) {
        CDesignItem* item = c.item;
        EXPECT_EQ(GetDimensionAttachedInfo(c.flags, c.segment, item), c.expected) << c.name;
        EXPECT_EQ(item, c.becomes) << c.name;
    }

    // These predicates look only at whether the attachments exist: neither one here has an item.
    // One end is enough to count as attached, and both are needed for the stricter question.
    CDimension d;
    EXPECT_FALSE(IsAttachedDimension(&d));
    d.AttachEnd();
    EXPECT_TRUE(IsAttachedDimension(&d));
    EXPECT_FALSE(IsAttachedDimensionAtBothEnds(&d));
    d.AttachStart();
    EXPECT_TRUE(IsAttachedDimensionAtBothEnds(&d));
    EXPECT_FALSE(IsAttachedDimension(&shape));
    EXPECT_FALSE(IsAttachedDimension(nullptr));
}

TEST(AttachedDimensionsTest, AppearanceHelpers) {
    struct DirectionCase {
        const char* name;
        int kind;
        UINT appearance;
        bool directional, base;
    };
    // The bit 0x200 makes a dimension directional. The base bit 0x4000 counts only together with
    // it, so 0x4000 alone answers no to both questions.
    const DirectionCase directions[] = {
        {"plain linear", 1, 0, false, false},
        {"directional", 0, 0x200, true, false},
        {"directional base", 2, 0x4200, true, true},
        {"base bit alone", 1, 0x4000, false, false},
    };
    for (const DirectionCase& c : directions) {
        CDimension d;
        d.dimensionKind = c.kind;
        d.SetAppearance(c.appearance);
        EXPECT_EQ(IsDirectionalDimension(&d), c.directional) << c.name;
        EXPECT_EQ(IsDirectionalDimensionBase(&d), c.base) << c.name;
    }
    CRadialDimension radial;
    // Both bits are set and the answer is still no, since the kind of dimension object is tested
    // as well as its appearance.
    radial.SetAppearance(0x4200);
    EXPECT_FALSE(IsDirectionalDimension(&radial));
    EXPECT_FALSE(IsDirectionalDimensionBase(&radial));
    CAngularDimension angular;
    angular.SetAppearance(0x200);
    EXPECT_FALSE(IsDirectionalDimension(&angular));

    struct AppearanceCase {
        const char* name;
        UINT defaults;
        int appearance;
        int expected;
    };
    // Clearing removes 0x10000, 0x4000 and 0x200, so 0x14301 becomes 0x101 and unrelated bits
    // survive. The bit 0x100000 is kept only if the value had it and the design's defaults hold it
    // too.
    const AppearanceCase appearances[] = {
        {"directional bits cleared", 0, 0x14301, 0x101},
        {"0x100000 cleared when the defaults lack it", 0, 0x100200, 0},
        {"0x100000 kept when the defaults hold it", 0x100000, 0x100200, 0x100000},
    };
    for (const AppearanceCase& c : appearances) {
        CPcbDesign design;
        design.GetDesignDefaults()->dimensionAppearance = c.defaults;
        int appearance = c.appearance;
        SetAppearanceNonDirectional(&design, appearance);
        EXPECT_EQ(appearance, c.expected) << c.name;
    }
    int appearance = 0x100200;
    // Without a design there are no defaults to keep the bit 0x100000 for, so it is cleared along
    // with 0x200.
    SetAppearanceNonDirectional(nullptr, appearance);
    EXPECT_EQ(appearance, 0);
}

} // namespace
