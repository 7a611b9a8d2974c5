/*
 * Checks the geometry helpers for tracks: tests for multiples of 45 degrees and snapping to them,
 * replacing arcs by chords, chamfering right-angled corners and moving track ends back from
 * junctions and pads. Most of the helpers report success by their return value and write new
 * points through references, so the tests start each case from fresh points and check both. The
 * first three tests need only points and shapes, while the last builds a small net, because
 * backing off depends on the tracks and pad styles found at a node.
 */
#include "designbasics/clearance/TrackHelpers.h"

#include "platform/corlow/CPcbItems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(TrackHelpers, FortyFiveDegreeTestsAndSnap) {
    // The tolerance is compared with the difference of the two lengths: for (10, 7) that is 3, so
    // a tolerance of 3 accepts it and 2 does not.
    struct Mult {
        const char* name;
        CPoint delta;
        long tolerance;
        bool mult, diff;
    } const mults[] = {
        {"horizontal", CPoint(5, 0), 0, true, true},
        {"vertical", CPoint(0, 7), 0, true, true},
        {"near diagonal within 3", CPoint(10, 7), 3, true, true},
        {"near diagonal beyond 2", CPoint(10, 7), 2, false, false},
        {"zero delta", CPoint(0, 0), 0, true, true},
        {"diagonal", CPoint(-40, 40), 0, true, true},
    };
    for (const Mult& m : mults) {
        EXPECT_EQ(Is45DegreeMult(m.delta, m.tolerance), m.mult) << m.name;
        EXPECT_EQ(Check45DegreeDiff(m.delta, m.tolerance), m.diff) << m.name;
    }
    // Snapping allows a difference of 2 at most and shares it between the two lengths: (10, 8)
    // becomes (9, 9). A zero component stays zero, so (0, 2) shrinks to (0, 1) instead of becoming
    // diagonal. False means that nothing was changed.
    struct Snap {
        const char* name;
        CPoint to;
        bool moved;
        CPoint result;
    } const snaps[] = {
        {"two off the diagonal", CPoint(10, 8), true, CPoint(9, 9)},
        {"three off", CPoint(10, 7), false, CPoint(10, 7)},
        {"short vertical", CPoint(0, 2), true, CPoint(0, 1)},
        {"already diagonal", CPoint(-6, 6), false, CPoint(-6, 6)},
        {"a point", CPoint(0, 0), false, CPoint(0, 0)},
    };
    for (const Snap& s : snaps) {
        // Works on a copy, since Make45 writes the snapped point back into its argument.
        CPoint to = s.to;
        EXPECT_EQ(Make45(CPoint(0, 0), to), s.moved) << s.name;
        EXPECT_EQ(to, s.result) << s.name;
    }
    CShape shape;
    // A shape without segments passes, as nothing in it breaks the rule.
    EXPECT_TRUE(Check45DegreeShape(&shape, 0));
    shape.Start(CPoint(0, 0));
    shape.LineTo(CPoint(100, 0));
    shape.LineTo(CPoint(200, 100));
    EXPECT_TRUE(Check45DegreeShape(&shape, 0));
    shape.ArcTo(CPoint(300, 150), 9000000); // judged by its end points
    // From (200, 100) to (300, 150) the step is (100, 50), neither along an axis nor diagonal.
    EXPECT_FALSE(Check45DegreeShape(&shape, 0));
}

TEST(TrackHelpers, ApproximatedArcsBecomeChordsNearTheArc) {
    CShape shape;
    shape.Start(CPoint(10000, 0));
    // A half circle of radius 10000 about the origin, closed by its diameter, so distances from
    // the origin can be measured directly.
    shape.ArcTo(CPoint(-10000, 0), 18000000);
    shape.LineTo(CPoint(10000, 0));
    shape.SetClosed(true);
    // Taken before the call, which rewrites the shape in place.
    const double area = shape.Area();
    ApproximateArcs(&shape);
    int arcs = 0;
    for (POSITION p = shape.FirstPosn(); p; p = shape.NextPosn(p, false)) arcs += shape.GetSegment(p).IsArc();
    EXPECT_EQ(arcs, 0);
    EXPECT_GT(shape.CountSegments(), 3);
    for (POSITION p = shape.FirstPosn(); p; p = shape.NextPosn(p, false)) {
        const CSegment& s = shape.GetSegment(p);
        // The diameter lies on y = 0 and is no chord of the arc; its middle is at the centre and
        // would fail the check below.
        if (s.Start().y == 0 && s.End().y == 0) continue;
        // Every chord's middle strays at most 100 (and rounding) from the
        // circle.
        const CLargePoint m = s.MidPoint();
        // A chord that strays by 100 from a radius of 10000 spans about 16 degrees, so the half
        // circle needs about a dozen of them.
        EXPECT_LE(10000 - std::hypot(m.x, m.y), 101.0);
        EXPECT_NEAR(std::hypot(s.End().x, s.End().y), 10000, 1.0);
    }
    // Chords cut inside the arc, so the area shrinks. With chords of 16 degrees the loss is about
    // 1.3 percent, within the 2 allowed.
    EXPECT_NEAR(shape.Area(), area, area * 0.02);
}

TEST(TrackHelpers, ChamferCornersAndTheirOutline) {
    // An L of two legs, up from (0, -1000) to (0, 0), then right to (1000, 0).
    CShape track;
    track.Start(CPoint(0, -1000));
    const POSITION up = track.LineTo(CPoint(0, 0));
    const POSITION right = track.LineTo(CPoint(1000, 0));
    (void)up;
    struct Case {
        const char* name;
        // The far end of the first leg. It sets that leg's length and direction, and the last two
        // cases change nothing else.
        CPoint previous;
        long width, grid;
        double factor;
        bool chamfered;
        // Where the legs end after chamfering: corner on the first leg, copy on the second, each
        // one setback away from the old corner. If there is no chamfer both stay at (0, 0).
        CPoint corner, copy;
    } const cases[] = {
        // Widths 20 and 20, factor 1, no grid: 0 + round(14.142) + 0 = 14.
        {"setback 14", CPoint(0, -1000), 20, 0, 1.0, true, CPoint(0, -14), CPoint(14, 0)},
        {"grid 5 rounds it up to 15", CPoint(0, -1000), 20, 5, 1.0, true, CPoint(0, -15), CPoint(15, 0)},
        {"factor 0 adds the width", CPoint(0, -1000), 20, 0, 0.0, true, CPoint(0, -34), CPoint(34, 0)},
        {"a leg shorter than its setback", CPoint(0, -10), 20, 0, 1.0, false, CPoint(0, 0), CPoint(0, 0)},
        {"not a right angle", CPoint(-100, -1000), 20, 0, 1.0, false, CPoint(0, 0), CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        CPoint corner(0, 0), copy(0, 0);
        // Set anew for each case, because the call gets its address and could move it.
        POSITION pos = right;
        CSegment* segment = &track.GetSegment(right);
        EXPECT_EQ(ChamferCorner(c.previous, corner, copy, c.factor, c.width, &pos, segment, c.width, false, c.grid,
                                &track),
                  c.chamfered)
            << c.name;
        EXPECT_EQ(corner, c.corner) << c.name;
        EXPECT_EQ(copy, c.copy) << c.name;
    }
    // A leg between its setback and twice it: chamfered only when the
    // segment two steps on does not run parallel to the far leg.
    CShape zig;
    // The leg is 20 long and the setback 14, so there is room for one chamfer but not for the 28
    // that two would take.
    zig.Start(CPoint(0, -20));
    const POSITION legUp = zig.LineTo(CPoint(0, 0));
    zig.LineTo(CPoint(1000, 0));
    CShape zag;
    // The same short leg, now with a horizontal lead-in parallel to the far leg, so that there is
    // a corner at either end of it.
    zag.Start(CPoint(-1000, -20));
    zag.LineTo(CPoint(0, -20));
    const POSITION zagUp = zag.LineTo(CPoint(0, 0));
    zag.LineTo(CPoint(1000, 0));
    (void)legUp;
    {
        CPoint corner(0, 0), copy(0, 0);
        POSITION pos = zig.NextPosn(zig.FirstPosn(), false);
        EXPECT_TRUE(ChamferCorner(CPoint(0, -20), corner, copy, 1.0, 20, &pos, &zig.GetSegment(pos), 20, false, 0, &zig));
    }
    {
        // The far leg's segment ends the walk from the previous one back:
        // two steps back from the right leg is the horizontal lead-in.
        CPoint corner(0, 0), copy(0, 0);
        POSITION pos = zag.NextPosn(zagUp, false);
        EXPECT_FALSE(ChamferCorner(CPoint(0, -20), corner, copy, 1.0, 20, &pos, &zag.GetSegment(pos), 20, false, 0, &zag));
    }

    CShape outline;
    // Both legs are 1000 long and the half width is 10, so the outline reaches 10 past the corner
    // on the outer sides and stops level with the far ends.
    CreateChamferShape(outline, CPoint(1000, 0), CPoint(0, 0), CPoint(0, 1000), 1.0, 20, 20);
    EXPECT_EQ(outline.CountSegments(), 7);
    EXPECT_TRUE(outline.IsClosed());
    EXPECT_EQ(outline.Box(), CBox(-10, -10, 1000, 1000));
    CShape upright;
    CreateChamferShape(upright, CPoint(0, -1000), CPoint(0, 0), CPoint(1000, 0), 1.0, 21, 21);
    // The vertical form spans each leg by its full width.
    EXPECT_EQ(upright.Box().Width(), 1000 + 10);
}

// The order of the members matters: they are initialised from top to bottom, and the layer class,
// layer and net are all made by the items declared first.
struct Net {
    CPcbItems items;
    CLayerClass* copper = items.AddLayerClass("Copper", CLayer::kElectricalType);
    CLayer* top = items.AddLayer("Top", copper, CLayer::kElectricalType, 0);
    CNet* net = items.AddNet("N", true);

    // The shape is drawn between the nodes' present positions, so both must be placed before this
    // is called; moving a node later does not redraw it here.
    CTrack* Track(CConnectPoint* a, CConnectPoint* b, int width) {
        CTrack* t = items.AddTrack(net, a, b, width);
        t->layer = top;
        t->shape.Start(a->GetPosition());
        t->shape.LineTo(b->GetPosition());
        return t;
    }
    // Creates a node of the wanted type, places it and puts it on the net, ready to be the end of
    // a track.
    template <typename Node>
    Node* At(CPoint p) {
        Node* n = items.AddNode<Node>();
        n->SetPosition(p);
        items.AddNodeToNet(net, n);
        return n;
    }
};

TEST(TrackHelpers, BackOffWidthsAndBackedOffEnds) {
    Net n;
    auto* junction = n.At<CJunction>(CPoint(0, 0));
    auto* far = n.At<CJunction>(CPoint(1000, 0));
    auto* other = n.At<CJunction>(CPoint(0, 1000));
    n.Track(junction, far, 30);
    n.Track(junction, other, 10);
    EXPECT_EQ(GetBackOffWidth(nullptr), 0);
    // Tracks of width 30 and 10 meet here and the narrower one decides. A null node and a pad,
    // even one with a style, give 0.
    EXPECT_EQ(GetBackOffWidth(junction), 10);
    CPadStyle style("Pad");
    style.SetGeometry(CPadShapeGeometry{kRectangle, 20, 40, 0, CAngle(), CPoint()});
    auto* pad = n.items.AddNode<CPad>(nullptr, "1");
    pad->SetStyle(&style);
    EXPECT_EQ(GetBackOffWidth(pad), 0);

    // Width 30 at a junction backing off to 10: the end moves back 10 and its
    // square piece is 15 by 30 reaching back towards the old end.
    CPoint end(0, 0);
    CShape piece;
    EXPECT_TRUE(IsBackedOff(true, nullptr, nullptr, n.top, junction, 10, end, CPoint(1000, 0), 0, 30, &piece));
    EXPECT_EQ(end, CPoint(10, 0));
    // Half the width, 15, is the piece's length: it runs from the new end at x = 10 back to -5,
    // and spans the full 30 across.
    EXPECT_EQ(piece.Box(), CBox(-5, -15, 10, 15));
    // The sign of the area depends on the direction in which the piece is drawn, which does not
    // matter here.
    EXPECT_DOUBLE_EQ(std::fabs(piece.Area()), 15.0 * 30);

    struct Case {
        const char* name;
        bool square;
        CNode* node;
        long backOff, width;
        bool backed;
        CPoint end;
    } const cases[] = {
        {"no wider than the back-off width", true, junction, 30, 30, false, CPoint(0, 0)},
        {"free end without a node", true, nullptr, 10, 30, true, CPoint(10, 0)},
    };
    for (const Case& c : cases) {
        // The end is moved in place, so each case needs its own. The piece is optional and left
        // out here.
        CPoint e(0, 0);
        EXPECT_EQ(IsBackedOff(c.square, nullptr, nullptr, n.top, c.node, c.backOff, e, CPoint(1000, 0), 0, c.width,
                              nullptr),
                  c.backed)
            << c.name;
        EXPECT_EQ(e, c.end) << c.name;
    }
    // A second track of width 30 at the junction: not the only one.
    auto* third = n.At<CJunction>(CPoint(-1000, 0));
    n.Track(junction, third, 30);
    CPoint e(0, 0);
    // The same call succeeded above with one track of width 30 at the junction. With two of them
    // neither is the single wide track that has to give way.
    EXPECT_FALSE(IsBackedOff(true, nullptr, nullptr, n.top, junction, 10, e, CPoint(1000, 0), 0, 30, nullptr));

    // A round end on a pad 20 by 40: m = 10, g = 10 - 15 = -5, back 5; on a
    // pad 40 by 40 it stays.
    pad->SetPosition(CPoint(0, 0));
    CPoint onPad(0, 0);
    CShape round;
    EXPECT_TRUE(IsBackedOff(false, nullptr, nullptr, n.top, pad, 0, onPad, CPoint(0, 1000), 0, 30, &round));
    EXPECT_EQ(onPad, CPoint(0, 5));
    // An arc and the line that closes it: a half disc of radius 15, half the track's width, with
    // an area of about 353.
    EXPECT_EQ(round.CountSegments(), 2);
    EXPECT_NEAR(std::fabs(round.Area()), 3.14159265 * 15 * 15 / 2, 1.0);
    CPadStyle big("Big");
    big.SetGeometry(CPadShapeGeometry{kSquare, 40, 40, 0, CAngle(), CPoint()});
    pad->SetStyle(&big);
    CPoint stays(0, 0);
    // The pad's half side is now 20, which leaves 20 - 15 = 5 rather than a negative number: the
    // round end fits on the pad.
    EXPECT_FALSE(IsBackedOff(false, nullptr, nullptr, n.top, pad, 0, stays, CPoint(0, 1000), 0, 30, nullptr));
    EXPECT_EQ(stays, CPoint(0, 0));
    // Segments that are not axis-parallel never back off.
    CSegment slant(CPoint(0, 0), CPoint(100, 50)), flat(CPoint(0, 0), CPoint(100, 0));
    CPoint s(0, 0);
    // Apart from the two segments the arguments are those of the free end above, which did back
    // off, so the slanted segment alone makes the difference even though the other is horizontal.
    EXPECT_FALSE(IsBackedOff(true, &slant, &flat, n.top, nullptr, 10, s, CPoint(1000, 0), 0, 30, nullptr));
}

} // namespace
