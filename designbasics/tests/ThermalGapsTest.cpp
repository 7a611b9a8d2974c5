/*
 * Checks the gaps of thermal reliefs: the pieces of the ring between a pad's outline and the same
 * outline grown by the gap width, cut apart by spokes. Gaps asks CreateShape for each piece by its
 * index, while Expected builds the whole ring with Boost polygon operations, so that areas and
 * positions can be compared between two independent ways. The remaining tests cover degenerate
 * widths and counts, placement, outlines that run clockwise and spokes that follow the outline's
 * normal. Angles are in units of 1/100000 degree, so 4500000 is 45 degrees.
 */
#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/tests/OutlineOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>

namespace {

namespace bg = oracle::bg;

// The count is that of the spokes and so also of the gaps, and the angle is where spoke 0 points.
// The corner radius is set only for the rounded rectangle.
struct Relief {
    EPredefinedShape kind;
    long width, height, corner, gap, spoke;
    int count;
    int angle;
};

// A gap that could not be made stays in the list as null, so index and gap number agree; callers
// check before they use one.
std::vector<std::unique_ptr<CBoundaryShape>> Gaps(const Relief& r, bool follow = false, CAngle rotation = CAngle(),
                                                  CPoint at = CPoint()) {
    std::vector<std::unique_ptr<CBoundaryShape>> gaps;
    for (int i = 0; i < r.count; ++i)
        gaps.emplace_back(CreateShape(r.kind, r.width, r.height, r.corner, rotation, at, r.gap, r.spoke, i,
                                      CAngle(r.angle), r.count, false || follow));
    return gaps;
}

// Outer outline less the inner one less the spoke bands, in Boost.
oracle::MultiPolygon Expected(const Relief& r) {
    // Growing by 0 gives the pad itself, growing by the gap the outer edge of the ring. Both are
    // asked for anticlockwise.
    std::unique_ptr<CPredefinedShape> inner(CreateShape(r.kind, r.width, r.height, r.corner, CAngle(), CPoint(), 0, true));
    std::unique_ptr<CPredefinedShape> outer(
        CreateShape(r.kind, r.width, r.height, r.corner, CAngle(), CPoint(), r.gap, true));
    oracle::MultiPolygon ring;
    bg::difference(oracle::RegionOf(*outer), oracle::RegionOf(*inner), ring);
    // Long enough to pass the outer outline in any direction: for a pad 1000 square and a gap of
    // 200 it is 9600, against an outer radius of 700 for the circle.
    const double reach = 4.0 * (r.width + r.height + 2 * r.gap);
    // Whole-number division, so a half width is rounded up: 1 gives 1, and 100 gives 50.
    const double h = (r.spoke + 1) / 2;
    for (int i = 0; i < r.count; ++i) {
        const double a = (r.angle + static_cast<double>(i) * (CAngle::kFullTurn / r.count)) * std::numbers::pi /
                         CAngle::kHalfTurn;
        const double c = std::cos(a), s = std::sin(a);
        oracle::Polygon band;
        // The band starts at the centre and runs outwards only, u along the spoke and v across it,
        // so that each spoke cuts its own side of the ring and not the opposite one.
        for (auto [u, v] : {std::pair{0.0, -h}, {reach, -h}, {reach, h}, {0.0, h}})
            band.outer().emplace_back(u * c - v * s, u * s + v * c);
        // The ring is closed by repeating its first point, then correct puts its points into the
        // direction the Boost type expects; difference relies on both.
        band.outer().push_back(band.outer().front());
        bg::correct(band);
        oracle::MultiPolygon rest;
        // The result goes into a separate polygon, as the ring is still being read while the
        // output is written.
        bg::difference(ring, band, rest);
        ring = rest;
    }
    return ring;
}

TEST(ThermalGaps, PiecesMatchOuterLessInnerLessSpokes) {
    struct Case {
        const char* name;
        Relief relief;
    } const cases[] = {
        {"round pad, four spokes", {kCircle, 1000, 1000, 0, 200, 100, 4, 0}},
        {"round pad, turned spokes", {kCircle, 1000, 1000, 0, 200, 100, 4, 4500000}},
        {"square pad, four spokes at 45", {kSquare, 1000, 1000, 0, 250, 150, 4, 4500000}},
        {"rectangle, four spokes", {kRectangle, 1600, 800, 0, 200, 120, 4, 0}},
        {"oblong, two spokes", {kOblong, 2000, 800, 0, 200, 120, 2, 0}},
        {"rounded rectangle, six spokes", {kRoundedRectangle, 1200, 1000, 200, 200, 80, 6, 1000000}},
        {"octagon, three spokes", {kOctagon, 1000, 1000, 0, 300, 100, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gaps = Gaps(c.relief);
        const oracle::MultiPolygon expected = Expected(c.relief);
        std::vector<double> want, got;
        // Boost returns its pieces in an order that has nothing to do with the gap numbers, so
        // areas are compared sorted rather than by index.
        for (const auto& p : expected) want.push_back(bg::area(p));
        for (const auto& g : gaps) {
            ASSERT_TRUE(g);
            got.push_back(oracle::bg::area(oracle::RegionOf(*g)));
        }
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], want[i] * 0.005) << "piece " << i;
        // Each gap lies in the relief ring and no two overlap.
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            oracle::MultiPolygon outside;
            bg::difference(oracle::RegionOf(*gaps[i]), expected, outside);
            // The list is sorted by now, so its last element is the largest gap; half a percent of
            // that is the leeway for area outside the ring.
            EXPECT_LT(bg::area(outside), got.back() * 0.005) << "gap " << i;
            for (std::size_t j = i + 1; j < gaps.size(); ++j) {
                oracle::MultiPolygon both;
                bg::intersection(oracle::RegionOf(*gaps[i]), oracle::RegionOf(*gaps[j]), both);
                EXPECT_LT(bg::area(both), 1.0) << "gaps " << i << " and " << j;
            }
        }
    }
}

TEST(ThermalGaps, GapsLieBetweenTheirSpokes) {
    // Four spokes at 0: gap 0 between 0 and 90 degrees, gap 3 between 270
    // and 360.
    const Relief r{kCircle, 1000, 1000, 0, 200, 100, 4, 0};
    auto gaps = Gaps(r);
    const CBox first = gaps[0]->Box(), last = gaps[3]->Box();
    // The spoke's half width of 50 keeps gap 0 clear of both axes, so its box lies strictly in the
    // first quadrant, and that of gap 3 strictly in the fourth.
    EXPECT_GT(first.left, 0);
    EXPECT_GT(first.bottom, 0);
    EXPECT_GT(last.left, 0);
    EXPECT_LT(last.top, 0);
}

TEST(ThermalGaps, SpokeWidthsAndCounts) {
    struct Case {
        const char* name;
        long spoke;
        int count;
        bool made;
        double area; // of one gap, 0: not checked
    } const cases[] = {
        {"width 0: edges through the hits", 0, 4, true, std::numbers::pi * (700.0 * 700 - 500.0 * 500) / 4},
        {"width 1 gives a half width of 1", 1, 4, true, 0},
        {"one spoke: one gap all round", 100, 1, true, 0},
        {"no spokes: no gap rather than a division by zero", 100, 0, false, 0},
        {"negative count", 100, -2, false, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CBoundaryShape> gap(
            CreateShape(kCircle, 1000, 1000, 0, CAngle(), CPoint(), 200, c.spoke, 0, CAngle(), c.count, false));
        EXPECT_EQ(gap != nullptr, c.made) << c.name;
        if (gap && c.area > 0) { EXPECT_NEAR(gap->RegionArea(), c.area, c.area * 0.005) << c.name; }
    }
    // One spoke of width 100: the ring less one band.
    std::unique_ptr<CBoundaryShape> all(CreateShape(kCircle, 1000, 1000, 0, CAngle(), CPoint(), 200, 100, 0, CAngle(), 1, false));
    ASSERT_TRUE(all);
    const double ring = std::numbers::pi * (700.0 * 700 - 500.0 * 500);
    // The band takes about 100 by 200 = 20000 from a ring of about 753982. The leeway is about
    // 3770, so a spoke that was not cut out would show.
    EXPECT_NEAR(all->RegionArea(), ring - 100.0 * 200, ring * 0.005);
    // A pad grown below nothing: no inner outline, no gap.
    EXPECT_EQ(CreateShape(kCircle, 1000, 1000, 0, CAngle(), CPoint(), -600, 100, 0, CAngle(), 4, false), nullptr);
}

TEST(ThermalGaps, PlacedGapEqualsGapAtOriginTurnedAndMoved) {
    const Relief r{kRectangle, 1600, 800, 0, 200, 120, 4, 0};
    std::unique_ptr<CBoundaryShape> here(CreateShape(r.kind, r.width, r.height, r.corner, CAngle(3000000),
                                                     CPoint(5000, -700), r.gap, r.spoke, 1, CAngle(), 4, false));
    std::unique_ptr<CBoundaryShape> origin(
        CreateShape(r.kind, r.width, r.height, r.corner, CAngle(), CPoint(), r.gap, r.spoke, 1, CAngle(), 4, false));
    ASSERT_TRUE(here && origin);
    // The turn has to come while the gap is still at the origin; after the shift a turn about the
    // origin would swing the offset round as well.
    origin->RotateBy(CAngle(3000000));
    origin->ShiftBy(CPoint(5000, -700));
    EXPECT_EQ(here->Box(), origin->Box());
    EXPECT_DOUBLE_EQ(here->RegionArea(), origin->RegionArea());
}

TEST(ThermalGaps, ClockwiseInnerOutlinesWalkTheOtherWay) {
    // The last argument chooses the direction, and inner and outer outlines are made as a pair
    // with the same one. This CreateShape takes the finished outlines instead of a kind and sizes.
    std::unique_ptr<CPredefinedShape> inner(CreateShape(kRoundedRectangle, 1200, 1000, 200, CAngle(), CPoint(), 0, false));
    std::unique_ptr<CPredefinedShape> outer(CreateShape(kRoundedRectangle, 1200, 1000, 200, CAngle(), CPoint(), 200, false));
    std::unique_ptr<CPredefinedShape> innerCcw(CreateShape(kRoundedRectangle, 1200, 1000, 200, CAngle(), CPoint(), 0, true));
    std::unique_ptr<CPredefinedShape> outerCcw(CreateShape(kRoundedRectangle, 1200, 1000, 200, CAngle(), CPoint(), 200, true));
    ASSERT_FALSE(inner->IsAntiClockwise());
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<CBoundaryShape> cw(CreateShape(inner.get(), outer.get(), CAngle(), CPoint(), 100, i, CAngle(), 4, false));
        std::unique_ptr<CBoundaryShape> ccw(
            CreateShape(innerCcw.get(), outerCcw.get(), CAngle(), CPoint(), 100, i, CAngle(), 4, false));
        ASSERT_TRUE(cw && ccw) << i;
        // Arcs keep their curvature: the same ground either way.
        EXPECT_NEAR(cw->RegionArea(), ccw->RegionArea(), ccw->RegionArea() * 0.002) << i;
        EXPECT_EQ(cw->Box(), ccw->Box()) << i;
    }
}

TEST(ThermalGaps, FollowingSpokesLeaveAlongTheNormal) {
    // A square pad, spokes at 45 degrees: each leaves through a corner, where
    // the normal is the bisector of the two sides' normals, 45 degrees: the
    // same as the ray, so the gaps are those of radial spokes.
    const Relief r{kSquare, 1000, 1000, 0, 200, 100, 4, 4500000};
    auto radial = Gaps(r);
    auto follow = Gaps(r, true);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(radial[i] && follow[i]) << i;
        EXPECT_NEAR(follow[i]->RegionArea(), radial[i]->RegionArea(), radial[i]->RegionArea() * 0.002) << i;
    }
    // Spokes at 30 degrees leave through the right side: following the
    // outline they run along +x, square to the side.
    const Relief side{kSquare, 1000, 1000, 0, 200, 100, 4, 3000000};
    auto normal = Gaps(side, true);
    // Gap 3 lies below spoke 0 and gap 0 above it, so both are needed for the spoke to have two
    // edges.
    ASSERT_TRUE(normal[3] && normal[0]);
    // Gap 0 starts at the upper edge of spoke 0, which runs at y = 50 +
    // the hit's height: the lowest point of gap 0 on the right side lies
    // above the hit (500 tan 30 = 289) by the half width.
    const double hit = 500 * std::tan(std::numbers::pi / 6);
    // About 288.7 + 50 = 338.7. A radial spoke at 30 degrees would cross the side at 288.7 + 50 /
    // cos 30 = 346.4, well outside the tolerance of 2, so the test tells the two kinds apart.
    EXPECT_NEAR(normal[0]->Box().bottom, hit + 50, 2.0);
}

} // namespace
