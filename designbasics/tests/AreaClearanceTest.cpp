#include "designbasics/clearance/CItemDistance.h"
#include "designbasics/tests/ClearanceFixtures.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CShapeHatch.h"

#include <gtest/gtest.h>

using namespace clearance_fixture;

namespace {

// A workspace slot that is freed when the test ends.
struct ScopedSlot {
    int slot = CWorkspace::Allocate();
    ~ScopedSlot() { CWorkspace::Free(slot); }
};

struct AreaQuery {
    long gap;
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
};

AreaQuery Within(const CShape& a, const CShape& b, const CBoundaryShape& area, long spacing) {
    AreaQuery q{};
    q.gap = CItemDistance::NearPointsWithinArea(&a, &b, &area, spacing, q.points, q.positions, 0);
    return q;
}

AreaQuery Outside(const CShape& a, const CShape& b, int slot, long spacing) {
    AreaQuery q{};
    q.gap = CItemDistance::NearPointsOutsideAreas(&a, &b, slot, spacing, q.points, q.positions, 0);
    return q;
}

} // namespace

TEST(RuleAreaClearance, InsideAnArea) {
    const CShape lower = RectShape(0, 0, 100, 10), upper = RectShape(0, 30, 100, 40);
    struct Case {
        const char* name;
        CBox area;
        long spacing;
        long gap;
        CPoint first, second;
    } const cases[] = {
        {"both nearest points inside", {-50, -50, 150, 60}, 25, 20, {100, 10}, {100, 30}},
        {"straddling: measured again at the crossing", {-50, -50, 50, 60}, 25, 20, {50, 10}, {50, 30}},
        {"no violation: the gap reaches the spacing", {-50, -50, 150, 60}, 20, -1, {}, {}},
        {"area beside the pair", {200, -50, 300, 60}, 25, -1, {}, {}},
    };
    for (const Case& c : cases) {
        const AreaQuery q = Within(lower, upper, Rect(c.area.left, c.area.bottom, c.area.right, c.area.top), c.spacing);
        EXPECT_EQ(q.gap, c.gap) << c.name;
        if (c.gap < 0) continue;
        EXPECT_EQ(q.points[0], c.first) << c.name;
        EXPECT_EQ(q.points[1], c.second) << c.name;
    }
}

TEST(RuleAreaClearance, SegmentsWithWidths) {
    CShape lower = RectShape(0, 0, 100, 10), upper = RectShape(0, 30, 100, 40);
    lower.SetWidth(6);
    upper.SetWidth(4);
    const CBoundaryShape area = Rect(-50, -50, 150, 60);
    // 20 apart less the mean width 5.
    EXPECT_EQ(Within(lower, upper, area, 20).gap, 15);
    // Boxes 20 apart (Manhattan) are not measured when that reaches the
    // spacing plus the mean width.
    EXPECT_EQ(Within(lower, upper, area, 15).gap, -1);
}

TEST(RuleAreaClearance, OutsideTheMarkedAreas) {
    const CShape lower = RectShape(0, 0, 100, 10), upper = RectShape(0, 30, 100, 40);
    ScopedSlot marked;
    CArea covering, half, far;
    covering.Shape() = Rect(-50, -50, 150, 60);
    half.Shape() = Rect(50, -50, 150, 60);
    far.Shape() = Rect(500, 500, 600, 600);
    EXPECT_EQ(Outside(lower, upper, marked.slot, 25).gap, -1) << "no area near: not reported here";
    far.Workspace().SetValue(marked.slot, 1, true);
    EXPECT_EQ(Outside(lower, upper, marked.slot, 25).gap, -1) << "the only area is far away";
    half.Workspace().SetValue(marked.slot, 1, true);
    const AreaQuery q = Outside(lower, upper, marked.slot, 25);
    EXPECT_EQ(q.gap, 20) << "measured again where the pair leaves the area";
    EXPECT_EQ(q.points[0], CPoint(50, 10));
    EXPECT_EQ(q.points[1], CPoint(50, 30));
    half.Workspace().Reset(marked.slot);
    covering.Workspace().SetValue(marked.slot, 1, true);
    EXPECT_EQ(Outside(lower, upper, marked.slot, 25).gap, -1) << "the pair lies inside the area";
}

namespace {

// A hatched area: 1000 square, its copper 4 wide, one large cut-out whose
// edge shows the hatch (marked in the slot).
struct HatchedArea {
    ScopedSlot marked;
    CBoundaryShape area = Rect(0, 0, 1000, 1000);
    CHatchStyle style;
    HatchedArea() {
        area.SetWidth(4);
        area.AddCutout(RectShape(110, 110, 890, 890));
        POSITION pos = nullptr;
        const_cast<CShape*>(area.FirstCutout(pos))->Workspace().SetValue(marked.slot, 1, true);
        style.separation = 46; // pitch 50 with lines 4 wide
        style.lineWidthFactor = 1.0;
    }
    long Measure(const CBoundaryShape& item, CPoint points[2], int slot) const {
        return CItemDistance::HatchNearPoints(&area, &style, &item, 0, points, slot);
    }
};

} // namespace

TEST(HatchClearance, Cases) {
    HatchedArea hatched;
    CHatchStyle cross = hatched.style;
    cross.crossHatch = 1;
    struct Case {
        const char* name;
        CBoundaryShape item;
        const CHatchStyle* style;
        bool useSlot;
        long expected;
    } const cases[] = {
        {"on the solid copper", Disc(50, 500, 10), &hatched.style, true, 0},
        {"at the hatched edge, without the slot", Disc(512, 887, 5), &hatched.style, false, 0},
        {"between two lines: to the nearer less half widths", Disc(512, 887, 5), &hatched.style, true, 6},
        {"cross-hatched: the smaller of the two directions", Disc(512, 887, 5), &cross, true, 5},
        {"as wide as the pitch less a line", Disc(500, 880, 23), &hatched.style, true, 0},
        {"a clearance under 3 counts as touching", Disc(512, 889, 7), &hatched.style, true, 0},
        {"a clearance of 3 does not", Disc(512, 888, 7), &hatched.style, true, 3},
        {"across a line", Disc(112, 500, 5), &hatched.style, true, 0},
        // Clear of the copper, whatever its size: the outline distance.
        {"a large item beside the area", Rect(1100, 100, 1400, 900), &hatched.style, true, 100},
        {"a small item beside the area", Disc(1020, 525, 5), &hatched.style, true, 15},
        {"a large item in the cut-out", Rect(300, 300, 700, 700), &hatched.style, true, 190},
        {"a small item in the cut-out across a line's path", Disc(500, 500, 5), &hatched.style, true, 385},
    };
    for (const Case& c : cases) {
        CPoint points[2];
        const long d =
            CItemDistance::HatchNearPoints(&hatched.area, c.style, &c.item, 0, points, c.useSlot ? hatched.marked.slot : -1);
        EXPECT_EQ(d, c.expected) << c.name;
    }
}

TEST(HatchClearance, APointHalfWayKeepsTheLineNearerTheReference) {
    HatchedArea hatched;
    // A flat item from inside the cut-out across its right edge, exactly
    // half way between the lines at 500 and 550.
    const CBoundaryShape flat{RectShape(880, 525, 920, 525)};
    CPoint points[2];
    // Its start (880, 525) lies in the cut-out.
    EXPECT_EQ(hatched.Measure(flat, points, hatched.marked.slot), 25 - 2);
    EXPECT_EQ(points[0].y, 500);
}

TEST(HatchClearance, AnItemAcrossTwoLinesTouchesThem) {
    HatchedArea hatched;
    // 10 wide and 70 high, from y 440 to 510 across the lines at 450 and
    // 500, its start in the cut-out and its left side across the cut-out's
    // edge. Its lowest point lies just below one line and its highest just
    // above the next: two gaps apart, so it crosses a line.
    CShape tall;
    tall.Start(CPoint(115, 440));
    tall.LineTo(CPoint(115, 510));
    tall.LineTo(CPoint(105, 510));
    tall.LineTo(CPoint(105, 440));
    tall.Close();
    const CBoundaryShape item(tall);
    CPoint points[2];
    EXPECT_EQ(hatched.Measure(item, points, hatched.marked.slot), 0);
}
