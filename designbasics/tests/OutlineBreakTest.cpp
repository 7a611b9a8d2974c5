#include "OutlineOracle.h"
#include "OutlineShapes.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace shapes;

CComplexShape Broken(const CBoundaryShape& b) {
    CComplexShape out;
    CBoundaryShape source(b);
    out.BreakCutouts(&source);
    return out;
}

// Every result without cut-outs, the same area in all.
void ExpectKeyholes(const CBoundaryShape& source, const CComplexShape& broken) {
    SCOPED_TRACE(oracle::Describe(source));
    double area = 0;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = broken.FirstBoundary(pos); b; b = broken.NextBoundary(pos)) {
        EXPECT_EQ(b->CountCutouts(), 0);
        EXPECT_TRUE(b->IsAntiClockwise());
        area += b->Area();
    }
    EXPECT_NEAR(area, source.RegionArea(), oracle::kTolerance * oracle::Of(oracle::RegionOf(source)).perimeter + 1.0);
}

// The lengths of the first result's straight pieces along the line at y,
// in outline order.
std::vector<int> SlitRuns(const CComplexShape& broken, int y) {
    std::vector<int> runs;
    POSITION pos = nullptr;
    const CBoundaryShape* k = broken.FirstBoundary(pos);
    POSITION s = nullptr;
    for (const CSegment* seg = k->FirstSegment(s); seg; seg = k->NextSegment(s))
        if (!seg->IsArc() && seg->Start().y == y && seg->End().y == y) runs.push_back(std::abs(seg->End().x - seg->Start().x));
    return runs;
}

TEST(OutlineBreak, BoundaryWithoutCutoutsIsCopied) {
    const CBoundaryShape b = Capsule(0, 0, 1000, 200, 0.3);
    const CComplexShape broken = Broken(b);
    ASSERT_EQ(broken.GetCount(), 1);
    POSITION pos = nullptr;
    EXPECT_EQ(oracle::Describe(*broken.FirstBoundary(pos)), oracle::Describe(b));
}

TEST(OutlineBreak, SquareHoleIsReachedByAHorizontalSlit) {
    const CBoundaryShape b = WithCutout(Box(0, 0, 1000, 1000), CShape(CBox(400, 400, 600, 600)));
    const CComplexShape broken = Broken(b);
    ASSERT_EQ(broken.GetCount(), 1);
    ExpectKeyholes(b, broken);
    // The slit runs along y = 500 from the outline's left side to the hole,
    // once each way.
    EXPECT_EQ(SlitRuns(broken, 500), (std::vector<int>{400, 400}));
}

TEST(OutlineBreak, HolesOnOneLineShareASlitChain) {
    CBoundaryShape b = Box(0, 0, 3000, 1000);
    b.AddCutout(CShape(CBox(500, 400, 900, 600)));
    b.AddCutout(CShape(CBox(1500, 400, 1900, 600)));
    b.AddCutout(CShape::Circle(CPoint(2500, 500), 150));
    const CComplexShape broken = Broken(b);
    ASSERT_EQ(broken.GetCount(), 1);
    ExpectKeyholes(b, broken);
    // Slits: outline to the first hole, first to second, second to circle,
    // each run both ways.
    std::vector<int> runs = SlitRuns(broken, 500);
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, (std::vector<int>{450, 450, 500, 500, 600, 600}));
}

TEST(OutlineBreak, MessyCutoutsAreResolvedFirst) {
    // Overlapping holes, a hole across the outline and one outside it.
    CBoundaryShape b = Box(0, 0, 2000, 2000);
    b.AddCutout(CShape(CBox(300, 300, 900, 900)));
    b.AddCutout(CShape(CBox(600, 600, 1200, 1200)));
    b.AddCutout(CShape(CBox(1800, 800, 2300, 1000)));
    b.AddCutout(CShape(CBox(3000, 3000, 3100, 3100)));
    const CComplexShape broken = Broken(b);
    double area = 0;
    POSITION pos = nullptr;
    for (CBoundaryShape* r = broken.FirstBoundary(pos); r; r = broken.NextBoundary(pos)) {
        EXPECT_EQ(r->CountCutouts(), 0);
        area += r->Area();
    }
    const double holes = 600.0 * 600 * 2 - 300.0 * 300 + 200.0 * 200;
    EXPECT_NEAR(area, 2000.0 * 2000 - holes, 100.0);
}

TEST(OutlineBreak, PlateWithManyRandomHoles) {
    const unsigned seed = 977;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> at(500, 19000), size(100, 400), kind(0, 1);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        CBoundaryShape plate = Box(0, 0, 20000, 20000);
        for (int i = 0; i < 60; ++i) {
            const int x = at(rng), y = at(rng), s = size(rng);
            if (kind(rng) == 0) plate.AddCutout(CShape(CBox(x, y, x + s, y + s)));
            else plate.AddCutout(CShape::Circle(CPoint(x, y), s / 2));
        }
        // Overlapping holes make one: the oracle's region is the reference.
        const CComplexShape broken = Broken(plate);
        double area = 0;
        POSITION pos = nullptr;
        for (CBoundaryShape* r = broken.FirstBoundary(pos); r; r = broken.NextBoundary(pos)) {
            EXPECT_EQ(r->CountCutouts(), 0);
            area += r->Area();
        }
        const oracle::Measure want = oracle::Of(oracle::RegionOf(plate));
        EXPECT_NEAR(area, want.area, oracle::kTolerance * want.perimeter);
        if (HasFailure()) break;
    }
}

// Positive outlines cut where negative ones cross them: the pieces of the
// positive boundaries outside the negatives are kept.
TEST(OutlineBreak, BreakKeepsThePositivePartsOutsideTheNegatives) {
    CShapeInfo::AllocateShapeInfoWs();
    CComplexShape shape;
    shape.AddBoundary(Box(0, 0, 1000, 1000));
    const POSITION n = shape.AddBoundary(Box(800, 300, 1200, 700));
    CShapeInfo::SetPositive(shape.ThisBoundary(n), false);
    shape.Break();
    CShapeInfo::FreeShapeInfoWs();
    ASSERT_GE(shape.GetCount(), 1);
    // Everything kept lies outside the negative box's inside.
    POSITION pos = nullptr;
    double length = 0;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        POSITION s = nullptr;
        for (const CSegment* seg = b->FirstSegment(s); seg; seg = b->NextSegment(s)) {
            const CLargePoint mid = seg->MidPoint();
            EXPECT_FALSE(mid.x > 801 && mid.x < 1199 && mid.y > 301 && mid.y < 699) << mid.x << "," << mid.y;
            length += seg->Length();
        }
    }
    // The square's outline less the 400 units inside the negative box, in
    // open pieces that end at the two crossings (or at the outline's start,
    // where the walk began).
    EXPECT_NEAR(length, 4000.0 - 400.0, 20.0);
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        EXPECT_FALSE(b->IsClosed());
        for (const CPoint& end : {b->StartPoint(), b->GetSegment(b->LastPosn()).End()})
            EXPECT_TRUE(end == CPoint(1000, 300) || end == CPoint(1000, 700) || end == CPoint(0, 0))
                << end.x << "," << end.y;
    }
}

} // namespace
