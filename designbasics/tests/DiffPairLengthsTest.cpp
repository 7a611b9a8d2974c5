#include "designbasics/rules/DiffPairs.h"

#include "RulesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using rules_fixture::RulesBoard;

namespace {

// Two nets of a pair with a general gap of 90: tracks of width 10 couple
// 100 apart (centre to centre) on one layer.
struct CoupledPair : RulesBoard {
    CNet* p = Net("P");
    CNet* n = Net("N");
    CDifferentialPair* pair = items.AddDifferentialPair(p, n);

    explicit CoupledPair(long gap = 90) {
        if (gap >= 0) pair->AddGap(gap);
    }
    // A route of the net from a pad at the first point to a pad at the
    // last, through the corners.
    CTrack* Route(CNet* net, std::initializer_list<CPoint> points, CLayer* layer = nullptr, int width = 10) {
        const CPoint* first = points.begin();
        const CPoint* last = points.end() - 1;
        CPad* a = Pad(net, first->x, first->y);
        CPad* z = Pad(net, last->x, last->y);
        std::vector<CPoint> corners(first + 1, last);
        CTrack* track = items.AddTrack(net, a, z, width);
        track->layer = layer ? layer : top;
        track->shape.Start(*first);
        for (const CPoint& c : corners) track->shape.LineTo(c);
        track->shape.LineTo(*last);
        track->shape.SetWidth(width);
        (net == p ? firstPads : secondPads) = {a, z};
        return track;
    }
    struct Lengths {
        long first, firstCoupled, second, secondCoupled;
        bool operator==(const Lengths& o) const {
            return first == o.first && firstCoupled == o.firstCoupled && second == o.second &&
                   secondCoupled == o.secondCoupled;
        }
    };
    Lengths Measure() {
        pair->SetPads(firstPads.first, firstPads.second, secondPads.first, secondPads.second);
        Lengths l{-1, -1, -1, -1};
        CalculateDiffPairLengths(&design, pair, l.first, l.firstCoupled, l.second, l.secondCoupled);
        return l;
    }
    std::pair<CPad*, CPad*> firstPads{nullptr, nullptr};
    std::pair<CPad*, CPad*> secondPads{nullptr, nullptr};
};

std::ostream& operator<<(std::ostream& out, const CoupledPair::Lengths& l) {
    return out << "{" << l.first << ", " << l.firstCoupled << ", " << l.second << ", " << l.secondCoupled << "}";
}

TEST(DiffPairLengths, StraightSegments) {
    struct Case {
        const char* name;
        std::initializer_list<CPoint> first, second;
        bool crossLayer; // the second route on the bottom layer
        CoupledPair::Lengths expected;
    } const cases[] = {
        {"parallel at the exact separation", {{0, 0}, {1000, 0}}, {{0, 100}, {1000, 100}}, false, {1000, 1000, 1000, 1000}},
        {"2 units off still couples", {{0, 0}, {1000, 0}}, {{0, 102}, {1000, 102}}, false, {1000, 1000, 1000, 1000}},
        {"3 units off does not", {{0, 0}, {1000, 0}}, {{0, 103}, {1000, 103}}, false, {1000, 0, 1000, 0}},
        {"anti-parallel", {{0, 0}, {1000, 0}}, {{1000, 100}, {0, 100}}, false, {1000, 1000, 1000, 1000}},
        {"partly beside each other", {{0, 0}, {1000, 0}}, {{200, 100}, {700, 100}}, false, {1000, 500, 500, 500}},
        {"crossing at an angle", {{0, 0}, {1000, 0}}, {{0, 100}, {1000, 300}}, false, {1000, 0, 1020, 0}},
        {"on another layer right below", {{0, 0}, {1000, 0}}, {{0, 0}, {1000, 0}}, true, {1000, 1000, 1000, 1000}},
        {"on another layer beside it", {{0, 0}, {1000, 0}}, {{0, 100}, {1000, 100}}, true, {1000, 0, 1000, 0}},
        // The second route turns up at 700 inside the first one's corner
        // at 800: the first route's rest of 100 beyond the second's end
        // counts twice on its next segment, which runs beside the
        // second's next one.
        {"the carried rest at a jog", {{0, 0}, {800, 0}, {800, 500}}, {{0, 100}, {700, 100}, {700, 500}}, false,
         {1300, 1300, 1100, 1100}},
    };
    for (const Case& c : cases) {
        CoupledPair b;
        b.Route(b.p, c.first);
        b.Route(b.n, c.second, c.crossLayer ? b.bottom : b.top);
        EXPECT_EQ(b.Measure(), c.expected) << c.name;
    }
}

TEST(DiffPairLengths, CouplingSwitches) {
    for (bool crossLayer : {false, true}) {
        CoupledPair b;
        b.Route(b.p, {{0, 0}, {1000, 0}});
        b.Route(b.n, {{0, crossLayer ? 0 : 100}, {1000, crossLayer ? 0 : 100}}, crossLayer ? b.bottom : b.top);
        (crossLayer ? b.pair->coupleCrossLayer : b.pair->coupleSameLayer) = false;
        EXPECT_EQ(b.Measure(), (CoupledPair::Lengths{1000, 0, 1000, 0})) << (crossLayer ? "cross" : "same");
    }
}

TEST(DiffPairLengths, IncompletePairGivesFourZeros) {
    CoupledPair b;
    b.Route(b.p, {{0, 0}, {1000, 0}});
    CoupledPair::Lengths l{-1, -1, -1, -1};
    CalculateDiffPairLengths(&b.design, b.pair, l.first, l.firstCoupled, l.second, l.secondCoupled);
    EXPECT_EQ(l, (CoupledPair::Lengths{0, 0, 0, 0}));
}

TEST(DiffPairLengths, NoRuleStaysNoRuleWithAGuard) {
    // No gap record and no spacing rule: with a guard spacing of 5 the
    // lookup's -1 used to become a gap of 4 (tracks 14 apart coupled).
    CoupledPair b(-1);
    b.p->SetGuardSpacing(5);
    b.Route(b.p, {{0, 0}, {1000, 0}});
    b.Route(b.n, {{0, 14}, {1000, 14}});
    EXPECT_EQ(b.Measure(), (CoupledPair::Lengths{1000, 0, 1000, 0}));
    // A spacing rule of 4 plus the guard gives 9: 19 apart couples.
    CoupledPair ruled(-1);
    ruled.p->SetGuardSpacing(5);
    CSpacingRule rule;
    rule.spacing = 4;
    ruled.items.SpacingRules().AddRule(rule);
    ruled.Route(ruled.p, {{0, 0}, {1000, 0}});
    ruled.Route(ruled.n, {{0, 19}, {1000, 19}});
    EXPECT_EQ(ruled.Measure(), (CoupledPair::Lengths{1000, 1000, 1000, 1000}));
}

TEST(DiffPairLengths, RuleCheckAreasChangeTheGap) {
    // Inside area W (x up to 500) the pair keeps 190: the routes 100 apart
    // couple only beyond it. Run twice: the change points of every track
    // are freed after use (the sanitizer build checks).
    for (int run = 0; run < 2; ++run) {
        CoupledPair b;
        b.Area("W", -50, -50, 500, 150);
        CDifferentialGap wide;
        wide.gap = 190;
        wide.areaName = "W";
        b.pair->AddGap(wide);
        b.Route(b.p, {{0, 0}, {1000, 0}});
        b.Route(b.n, {{0, 100}, {1000, 100}});
        EXPECT_EQ(b.Measure(), (CoupledPair::Lengths{1000, 500, 1000, 500}));
    }
}

// Independent check: straight routes made of collinear segments, where no
// segment of the one ends beside a segment of the other that goes on (so
// nothing is carried), couple over the overlap of their spans when they
// lie at the required separation (within 2), computed here from the
// coordinates alone.
TEST(DiffPairLengths, CouplingEqualsTheOverlapOfParallelRoutes) {
    const unsigned seed = 1u; // fixed, so that every run checks the same routes
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int round = 0; round < 200; ++round) {
        const long gap = std::uniform_int_distribution<long>(20, 400)(random);
        const int width = 2 * std::uniform_int_distribution<int>(5, 50)(random);
        const double required = gap + width;
        const double angle = uniform(0, 2 * 3.14159265358979);
        const double ux = std::cos(angle), uy = std::sin(angle);
        const double offsets[] = {required, required + 0.5, required - 0.5, required + 5, required * 1.5};
        const double across = offsets[std::uniform_int_distribution<int>(0, 4)(random)];
        // A long route of one segment and a short one of one to three
        // collinear segments; a split route lies within the long one's
        // span, so that no segment ends beside a segment that goes on.
        const double longLength = uniform(50000, 80000);
        const int pieces = std::uniform_int_distribution<int>(1, 3)(random);
        const double shortLength = uniform(24000, 40000);
        const double shortStart =
            pieces == 1 ? uniform(-20000, longLength - 5000) : uniform(0, longLength - shortLength);
        auto at = [&](double along, double off) {
            return CPoint(static_cast<int>(std::lround(ux * along - uy * off)),
                          static_cast<int>(std::lround(uy * along + ux * off)));
        };
        std::vector<CPoint> longRoute{at(0, 0), at(longLength, 0)};
        std::vector<CPoint> shortRoute;
        for (int i = 0; i <= pieces; ++i) shortRoute.push_back(at(shortStart + shortLength * i / pieces, across));
        if (random() % 2) std::reverse(shortRoute.begin(), shortRoute.end());
        if (round % 2) std::swap(longRoute, shortRoute);

        CoupledPair b(gap);
        auto route = [&](CNet* net, const std::vector<CPoint>& points) {
            CPad* a = b.Pad(net, points.front().x, points.front().y);
            CPad* z = b.Pad(net, points.back().x, points.back().y);
            CTrack* t = b.items.AddTrack(net, a, z, width);
            t->layer = b.top;
            t->shape.Start(points.front());
            for (std::size_t i = 1; i < points.size(); ++i) t->shape.LineTo(points[i]);
            (net == b.p ? b.firstPads : b.secondPads) = {a, z};
        };
        route(b.p, longRoute);
        route(b.n, shortRoute);
        const CoupledPair::Lengths l = b.Measure();

        // The overlap from the coordinates: the second route's ends
        // projected onto the first route's line.
        const std::vector<CPoint>& alongRoute = longRoute;
        const std::vector<CPoint>& besideRoute = shortRoute;
        const CPoint a0 = alongRoute.front(), a1 = alongRoute.back();
        const double length = std::hypot(a1.x - a0.x, a1.y - a0.y);
        const double dx = (a1.x - a0.x) / length, dy = (a1.y - a0.y) / length;
        auto project = [&](const CPoint& q) { return (q.x - a0.x) * dx + (q.y - a0.y) * dy; };
        const double s0 = project(besideRoute.front()), s1 = project(besideRoute.back());
        const double overlap = std::max(0.0, std::min(length, std::max(s0, s1)) - std::max(0.0, std::min(s0, s1)));
        // The offsets drawn lie within half a unit of the separation, or 5
        // and more off it. Rounding the ends of both routes to whole units
        // moves their distance by up to 1.5 (seed 3075907615 drew an offset
        // 1 off that measured 2.04 off), so the measurement's tolerance of 2
        // holds only for offsets within half a unit.
        const double expected = std::abs(across - required) <= 0.5 ? overlap : 0.0;
        EXPECT_NEAR(l.firstCoupled, expected, 2.0) << "round " << round << " across " << across;
        EXPECT_NEAR(l.secondCoupled, expected, 2.0) << "round " << round << " across " << across;
    }
}

} // namespace

namespace {

TEST(DiffPairLengths, Arcs) {
    // Quarter arcs about the origin: radius 1000 for P, 1100 for N, 100
    // apart as the gap of 90 and the half widths ask.
    struct Case {
        const char* name;
        int secondRadius;
        int secondSweep; // 1/100000 degree
        long firstCoupled, secondCoupled;
    } const cases[] = {
        {"concentric at the separation", 1100, 9000000, 1571, 1728},
        {"concentric, half the angle beside", 1100, 4500000, 785, 864},
        {"concentric 3 off", 1103, 9000000, 0, 0},
    };
    for (const Case& c : cases) {
        CoupledPair b;
        auto arc = [&](CNet* net, int radius, int sweep, std::pair<CPad*, CPad*>& pads) {
            const double turn = sweep / 36000000.0 * 2 * 3.14159265358979;
            const CPoint end(static_cast<int>(std::lround(radius * std::cos(turn))),
                             static_cast<int>(std::lround(radius * std::sin(turn))));
            pads = {b.Pad(net, radius, 0), b.Pad(net, end.x, end.y)};
            CTrack* t = b.items.AddTrack(net, pads.first, pads.second, 10);
            t->layer = b.top;
            t->shape.Start(CPoint(radius, 0));
            t->shape.ArcTo(end, sweep);
        };
        arc(b.p, 1000, 9000000, b.firstPads);
        arc(b.n, c.secondRadius, c.secondSweep, b.secondPads);
        const CoupledPair::Lengths l = b.Measure();
        EXPECT_EQ(l.firstCoupled, c.firstCoupled) << c.name;
        EXPECT_EQ(l.secondCoupled, c.secondCoupled) << c.name;
        EXPECT_EQ(l.first, 1571) << c.name;
    }
}

TEST(DiffPairLengths, AnArcBesideALineFromItsCentre) {
    // An arc of P about (0, 0) with radius 100 (the separation) beside a
    // line of N that starts at the centre: the whole arc counts for P; a
    // line beside an arc counts nothing for N.
    CoupledPair b;
    b.firstPads = {b.Pad(b.p, 100, 0), b.Pad(b.p, 0, 100)};
    CTrack* arc = b.items.AddTrack(b.p, b.firstPads.first, b.firstPads.second, 10);
    arc->layer = b.top;
    arc->shape.Start(CPoint(100, 0));
    arc->shape.ArcTo(CPoint(0, 100), 9000000);
    b.Route(b.n, {{0, 0}, {0, -500}});
    const CoupledPair::Lengths l = b.Measure();
    EXPECT_EQ(l.firstCoupled, 157);
    EXPECT_EQ(l.secondCoupled, 0);
}

} // namespace
