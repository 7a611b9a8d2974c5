/*
 * Grows, shrinks and cleans outlines and compares the results with round buffers computed by
 * Boost.Geometry. Grown runs the growth on a copy, and ExpectLikeBuffer measures both results for
 * area, outline count and hole count; fixed shapes come with limits that can be worked out by
 * hand, and seeded random shapes widen the range. Later tests cover a self-crossing outline, the
 * shared shape info slot and the band that SelectedGrow draws along part of a path.
 */
#include "OutlineOracle.h"
#include "OutlineShapes.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace shapes;
namespace bg = boost::geometry;

CComplexShape Grown(const CBoundaryShape& b, long width, bool negative = false) {
    CComplexShape out;
    CBoundaryShape source(b);
    out.Grow(&source, width, negative, 3);
    return out;
}

// Boost.Geometry's round buffer of the region, the oracle for growth.
oracle::MultiPolygon Buffered(const CBoundaryShape& b, double width) {
    return oracle::RoundBuffer(oracle::RegionOf(b), width);
}

void ExpectLikeBuffer(const CBoundaryShape& b, long width) {
    SCOPED_TRACE("grown by " + std::to_string(width) + ":" + oracle::Describe(b));
    const CComplexShape grown = Grown(b, width);
    const oracle::Measure got = oracle::Of(grown);
    const oracle::Measure want = oracle::Of(Buffered(b, static_cast<double>(width)));
    // An edge shifted by a small distance changes the area by about that distance times the
    // perimeter, so the limit scales with it. The added 1.0 leaves some room when nothing is left
    // and the perimeter is zero.
    EXPECT_NEAR(got.area, want.area, oracle::kTolerance * want.perimeter + 1.0);
    EXPECT_LE(std::abs(got.outlines - want.outlines), want.thin);
    EXPECT_LE(std::abs(got.holes - want.holes), want.thin);
    EXPECT_EQ(oracle::Soundness(grown), "");
}

// The slot is centred on x 1500 and open at the top: a gap of 200 puts its walls at 1400 and 1600,
// down to y 1000. The halves are integer divisions, so an odd gap comes out one unit narrower.
CBoundaryShape UShape(int gap) {
    return Polygon({{0, 0}, {3000, 0}, {3000, 3000}, {1500 + gap / 2, 3000}, {1500 + gap / 2, 1000},
                    {1500 - gap / 2, 1000}, {1500 - gap / 2, 3000}, {0, 3000}});
}

TEST(OutlineGrow, SquareGrowsByTheWidthOnEverySide) {
    const CComplexShape grown = Grown(Box(0, 0, 1000, 1000), 10);
    ASSERT_EQ(grown.GetCount(), 1);
    POSITION pos = nullptr;
    const CBox box = grown.FirstBoundary(pos)->Box();
    EXPECT_EQ(box, CBox(-10, -10, 1010, 1010));
    ExpectLikeBuffer(Box(0, 0, 1000, 1000), 10);
}

TEST(OutlineGrow, CutoutNarrowerThanTwiceTheWidthCloses) {
    const CBoundaryShape plate = WithCutout(Box(0, 0, 3000, 3000), CShape(CBox(1400, 1400, 1600, 1600)));
    // The hole is 200 wide and loses the width on both sides: 120 takes 240 and closes it, 50
    // takes 100 and leaves a hole 100 wide.
    const CComplexShape grown = Grown(plate, 120);
    ASSERT_EQ(grown.GetCount(), 1);
    POSITION pos = nullptr;
    EXPECT_EQ(grown.FirstBoundary(pos)->CountCutouts(), 0);
    const CComplexShape less = Grown(plate, 50);
    EXPECT_EQ(less.FirstBoundary(pos)->CountCutouts(), 1);
    ExpectLikeBuffer(plate, 50);
}

TEST(OutlineGrow, UShapeWithCloseArmsBecomesOneOutline) {
    const CComplexShape grown = Grown(UShape(200), 150);
    ASSERT_EQ(grown.GetCount(), 1);
    POSITION pos = nullptr;
    EXPECT_EQ(grown.FirstBoundary(pos)->CountCutouts(), 0);
    ExpectLikeBuffer(UShape(200), 150);
}

TEST(OutlineGrow, ShrinkingRemovesWhatIsNarrowerThanTwiceTheWidth) {
    // A dumbbell: two squares joined by a neck 200 wide; shrinking by 150
    // leaves the two squares apart.
    const CBoundaryShape dumbbell = Polygon({{0, 0}, {1000, 0}, {1000, 400}, {2000, 400}, {2000, 0}, {3000, 0},
                                             {3000, 1000}, {2000, 1000}, {2000, 600}, {1000, 600}, {1000, 1000},
                                             {0, 1000}});
    const CComplexShape shrunk = Grown(dumbbell, -150);
    EXPECT_EQ(oracle::Of(shrunk).outlines, 2);
    ExpectLikeBuffer(dumbbell, -150);
}

TEST(OutlineGrow, ShrinkingLetsGrowingCutoutsMeetTheOutline) {
    // The hole's left side is at x 200. Shrinking by 150 moves it to 50 while the plate's edge
    // moves in to 150, so the hole breaks through the edge and becomes a notch.
    const CBoundaryShape plate = WithCutout(Box(0, 0, 3000, 3000), CShape(CBox(200, 1000, 1000, 2000)));
    const CComplexShape shrunk = Grown(plate, -150);
    const oracle::Measure got = oracle::Of(shrunk);
    EXPECT_EQ(got.outlines, 1);
    EXPECT_EQ(got.holes, 0);
    ExpectLikeBuffer(plate, -150);
}

TEST(OutlineGrow, RandomOutlinesAgreeWithBoostBuffers) {
    const unsigned seed = 4711;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(0, 10000), width(-600, 1500), kind(0, 2);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        CBoundaryShape b;
        switch (kind(rng)) {
        case 0: {
            // A star-like polygon: concave corners whose offsets cross.
            CShape s;
            const int n = 5 + round % 7;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * 3.14159265 * i / n;
                const double r = 1000 + coordinate(rng) / 3;
                const CPoint p(static_cast<int>(5000 + r * std::cos(a)), static_cast<int>(5000 + r * std::sin(a)));
                if (i == 0) s.Start(p);
                else s.LineTo(p);
            }
            s.Close();
            b = CBoundaryShape(s);
            break;
        }
        case 1: b = Capsule(5000, 5000, coordinate(rng) / 2 + 10, coordinate(rng) / 10 + 50, coordinate(rng) / 3000.0); break;
        default:
            b = WithCutout(Box(0, 0, 8000, 6000), CShape(CBox(2000, 2000, 2000 + coordinate(rng) / 3 + 100, 4000)));
            break;
        }
        const int w = width(rng);
        ExpectLikeBuffer(b, w == 0 ? 1 : w);
        if (HasFailure()) break;
    }
}

TEST(OutlineGrow, FigureEightFallsIntoTwoOutlines) {
    // The two diagonals cross at (500, 500) and leave two triangles of 250000 each. They wind in
    // opposite senses, so a signed sum over the raw outline would cancel to zero instead of giving
    // 500000.
    const CBoundaryShape eight = Polygon({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    CComplexShape cleaned;
    CBoundaryShape source(eight);
    cleaned.RemoveSelfIntersects(&source);
    EXPECT_EQ(oracle::Of(cleaned).outlines, 2);
    EXPECT_NEAR(oracle::Of(cleaned).area, 500000.0, 100.0);
    EXPECT_EQ(oracle::Soundness(cleaned), "");
}

TEST(OutlineGrow, GrowAndRemoveHoldTheSlotOnlyForTheCall) {
    // The checks below mean nothing if a slot is already held, hence the assertion; -1 stands for
    // no slot.
    ASSERT_EQ(CShapeInfo::GetInfoWs(), -1);
    Grown(Box(0, 0, 100, 100), 10);
    EXPECT_EQ(CShapeInfo::GetInfoWs(), -1);
    CShapeInfo::AllocateShapeInfoWs();
    const int slot = CShapeInfo::GetInfoWs();
    Grown(Box(0, 0, 100, 100), 10);
    EXPECT_EQ(CShapeInfo::GetInfoWs(), slot);
    EXPECT_EQ(CShapeInfo::m_RefCount, 1);
    CShapeInfo::FreeShapeInfoWs();
}

TEST(OutlineGrow, SelectedGrowOfATinySectionIsACircle) {
    CShape section;
    section.Start(CPoint(100, 100));
    section.LineTo(CPoint(104, 103));
    section.LineTo(CPoint(108, 100));
    CShape band;
    // The section spans only 8 units against a width of 50; the expected box is centred on its
    // start (100, 100), not on its middle.
    CComplexShape::SelectedGrow(&band, &section, nullptr, nullptr, 50);
    EXPECT_TRUE(band.IsClosed());
    EXPECT_EQ(band.Box(), CBox(50, 50, 150, 150));
    EXPECT_NEAR(band.Area(), 3.14159265 * 2500, 1.0);
}

TEST(OutlineGrow, SelectedGrowIsARoundEndedBand) {
    CShape path;
    path.Start(CPoint(0, 0));
    const POSITION first = path.LineTo(CPoint(1000, 0));
    path.ArcTo(CPoint(2000, 1000), 9000000);
    // The band stops before this segment: the expected area counts only the line and the arc, and
    // the box ends at y 1100, which is the arc's end at 1000 plus the width.
    const POSITION last = path.LineTo(CPoint(2000, 3000));
    path.LineTo(CPoint(0, 3000));
    CShape band;
    CComplexShape::SelectedGrow(&band, &path, first, last, 100);
    // Line, quarter arc of radius 1000, two caps: a disc and the sides.
    const double arcLength = 3.14159265 / 2 * 1000;
    EXPECT_NEAR(band.Area(), (1000 + arcLength) * 200 + 3.14159265 * 100 * 100, 200.0);
    EXPECT_EQ(band.Box(), CBox(-100, -100, 2100, 1100));
}

} // namespace
