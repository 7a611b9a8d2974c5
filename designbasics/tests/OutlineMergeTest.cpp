#include "OutlineOracle.h"
#include "OutlineShapes.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <random>

namespace {

using namespace shapes;

// Positive and negative outlines put into a complex shape with their signs
// recorded, merged with the slot held.
struct MergeCase {
    const char* name;
    std::vector<CBoundaryShape> positive;
    std::vector<CBoundaryShape> negative;
    int outlines;
    int holes;

    int Run(CComplexShape& shape, bool reversedOrder = false) const {
        CShapeInfo::AllocateShapeInfoWs();
        std::vector<std::pair<const CBoundaryShape*, bool>> all;
        for (const CBoundaryShape& b : positive) all.emplace_back(&b, true);
        for (const CBoundaryShape& b : negative) all.emplace_back(&b, false);
        if (reversedOrder) std::reverse(all.begin(), all.end());
        for (const auto& [b, sign] : all) {
            const POSITION pos = shape.AddBoundary(*b);
            if (!sign) CShapeInfo::SetPositive(shape.ThisBoundary(pos), false);
        }
        const int count = shape.Merge();
        CShapeInfo::FreeShapeInfoWs();
        return count;
    }
};

// The merge agrees with Boost.Geometry within the perimeter times the
// vertex tolerance, gives sound outlines and counts them.
void ExpectLikeOracle(const MergeCase& c, const CComplexShape& shape, int count) {
    const oracle::Measure got = oracle::Of(shape);
    const oracle::Measure want = oracle::Of(oracle::Expected(c.positive, c.negative));
    EXPECT_NEAR(got.area, want.area, oracle::kTolerance * want.perimeter + 1.0);
    EXPECT_LE(std::abs(got.outlines - want.outlines), want.thin) << got.outlines << " outlines, " << want.outlines << " expected";
    EXPECT_LE(std::abs(got.holes - want.holes), want.thin) << got.holes << " holes, " << want.holes << " expected";
    EXPECT_EQ(count, got.outlines);
    EXPECT_EQ(oracle::Soundness(shape), "");
}

std::vector<MergeCase> EdgeCases() {
    const CShape hole(CBox(400, 400, 600, 600));
    return {
        {"OverlappingSquares", {Box(0, 0, 1000, 1000), Box(500, 500, 1500, 1500)}, {}, 1, 0},
        {"SquareInsideSquare", {Box(0, 0, 1000, 1000), Box(200, 200, 800, 800)}, {}, 1, 0},
        {"SharedEdge", {Box(0, 0, 1000, 1000), Box(1000, 0, 2000, 1000)}, {}, 1, 0},
        {"SharedPartOfEdge", {Box(0, 0, 1000, 1000), Box(1000, 200, 2000, 700)}, {}, 1, 0},
        {"TouchingAtCorner", {Box(0, 0, 1000, 1000), Box(1000, 1000, 2000, 2000)}, {}, 2, 0},
        {"Apart", {Box(0, 0, 1000, 1000), Box(3000, 0, 4000, 1000)}, {}, 2, 0},
        {"Identical", {Box(0, 0, 1000, 1000), Box(0, 0, 1000, 1000)}, {}, 1, 0},
        {"NegativeAcrossEdge", {Box(0, 0, 1000, 1000)}, {Box(800, 300, 1200, 700)}, 1, 0},
        {"NegativeInside", {Box(0, 0, 1000, 1000)}, {Box(300, 300, 700, 700)}, 1, 1},
        {"NegativeOutside", {Box(0, 0, 1000, 1000)}, {Box(3000, 300, 3700, 700)}, 1, 0},
        {"NegativeCoversAll", {Box(100, 100, 900, 900)}, {Box(0, 0, 1000, 1000)}, 0, 0},
        {"NegativeSplits", {Box(0, 0, 3000, 1000)}, {Box(1000, -100, 2000, 1100)}, 2, 0},
        {"RingEnclosesHole", {Box(0, 0, 3000, 500), Box(0, 2500, 3000, 3000), Box(0, 0, 500, 3000),
                              Box(2500, 0, 3000, 3000)}, {}, 1, 1},
        {"CircleAndSquare", {Circle(0, 0, 1000), Box(500, -300, 2000, 300)}, {}, 1, 0},
        {"TwoCircles", {Circle(0, 0, 1000), Circle(1500, 0, 1000)}, {}, 1, 0},
        {"NearConcentricCircles", {Circle(0, 0, 100000), Circle(5, 3, 100000)}, {}, 1, 0},
        {"TangentCircles", {Circle(0, 0, 1000), Circle(2000, 0, 1000)}, {}, 2, 0},
        {"CircleHoleInSquare", {Box(-2000, -2000, 2000, 2000)}, {Circle(0, 0, 1000)}, 1, 1},
        {"CutoutKeptThroughMerge", {WithCutout(Box(0, 0, 1000, 1000), hole)}, {}, 1, 1},
        {"CutoutFilledByOther", {WithCutout(Box(0, 0, 1000, 1000), hole), Box(300, 300, 700, 700)}, {}, 1, 0},
        {"CapsuleCross", {Capsule(0, 0, 4000, 300, 0), Capsule(0, 0, 4000, 300, 1.5707963)}, {}, 1, 0},
        {"CapsuleChain", {Capsule(0, 0, 2000, 200, 0), Capsule(1000, 1000, 2000, 200, 1.5707963),
                          Capsule(2000, 2000, 2000, 200, 0)}, {}, 1, 0},
        {"ZeroLengthSegment", {Polygon({{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}),
                               Box(500, 500, 1500, 1500)}, {}, 1, 0},
    };
}

class MergeEdgeCase : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeEdgeCase, AgreesWithTheOracle) {
    const MergeCase& c = GetParam();
    CComplexShape shape;
    const int count = c.Run(shape);
    const oracle::Measure got = oracle::Of(shape);
    EXPECT_EQ(got.outlines, c.outlines);
    EXPECT_EQ(got.holes, c.holes);
    ExpectLikeOracle(c, shape, count);
}

TEST_P(MergeEdgeCase, MergingAgainOrInAnotherOrderGivesTheSame) {
    const MergeCase& c = GetParam();
    CComplexShape once, reversed;
    c.Run(once);
    c.Run(reversed, true);
    const oracle::Measure a = oracle::Of(once);
    const oracle::Measure b = oracle::Of(reversed);
    EXPECT_NEAR(a.area, b.area, 8.0 * a.perimeter + 1.0);
    EXPECT_EQ(a.outlines, b.outlines);
    EXPECT_EQ(a.holes, b.holes);
    CComplexShape twice(once);
    CShapeInfo::AllocateShapeInfoWs();
    twice.Merge();
    CShapeInfo::FreeShapeInfoWs();
    const oracle::Measure t = oracle::Of(twice);
    EXPECT_NEAR(t.area, a.area, 8.0 * a.perimeter + 1.0);
    EXPECT_EQ(t.outlines, a.outlines);
    EXPECT_EQ(t.holes, a.holes);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeEdgeCase, ::testing::ValuesIn(EdgeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A random outline of the kinds real layers hold, within a 20000-unit field.
CBoundaryShape RandomOutline(std::mt19937& rng) {
    std::uniform_int_distribution<int> at(0, 20000), size(300, 6000), kind(0, 3);
    std::uniform_real_distribution<double> angle(0, 3.14159265);
    const int x = at(rng), y = at(rng), s = size(rng);
    switch (kind(rng)) {
    case 0: return Box(x, y, x + s, y + s / 2 + 100);
    case 1: return Circle(x, y, s / 2);
    case 2: return Capsule(x, y, s, s / 6 + 50, angle(rng));
    default: {
        // A pad with one rounded side: a half disc on a rectangle.
        CShape shape;
        shape.Start(CPoint(x, y));
        shape.LineTo(CPoint(x + s, y));
        shape.LineTo(CPoint(x + s, y + s));
        shape.ArcTo(CPoint(x, y + s), 18000000);
        shape.Close();
        return CBoundaryShape(shape);
    }
    }
}

TEST(OutlineMerge, RandomOutlinesAgreeWithBoostGeometry) {
    const unsigned seed = 20261213;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> positives(1, 12), negatives(0, 4);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        MergeCase c{"random", {}, {}, 0, 0};
        for (int i = positives(rng); i > 0; --i) c.positive.push_back(RandomOutline(rng));
        for (int i = negatives(rng); i > 0; --i) c.negative.push_back(RandomOutline(rng));
        CComplexShape shape;
        const int count = c.Run(shape);
        ExpectLikeOracle(c, shape, count);
        if (HasFailure()) break;
    }
}

} // namespace

namespace {

struct ProgressLog {
    std::vector<int> ranges;
    int steps = 0;
    int ticks = 0;

    static void Record(void* data, bool step, int value) {
        auto* log = static_cast<ProgressLog*>(data);
        if (!step) ++log->ticks;
        else if (value >= 0) log->ranges.push_back(value);
        else ++log->steps;
    }
};

TEST(OutlineMerge, ProgressAnnouncesThirteenStepsAndAdvancesEight) {
    CComplexShape shape;
    for (int i = 0; i < 5; ++i) shape.AddBoundary(Box(i * 500, 0, i * 500 + 700, 700));
    ProgressLog log;
    shape.SetProgressCallback(&ProgressLog::Record, &log);
    EXPECT_EQ(shape.Merge(), 1);
    EXPECT_EQ(log.ranges, std::vector<int>{13});
    EXPECT_EQ(log.steps, 8);
    // Ticks per boundary and per vertex keep the window alive.
    EXPECT_GE(log.ticks, 5);
}

TEST(OutlineMerge, BreakAnnouncesTenStepsAndAdvancesFive) {
    CComplexShape shape;
    shape.AddBoundary(Box(0, 0, 700, 700));
    ProgressLog log;
    shape.SetProgressCallback(&ProgressLog::Record, &log);
    shape.Break();
    EXPECT_EQ(log.ranges, std::vector<int>{10});
    EXPECT_EQ(log.steps, 5);
    EXPECT_GE(log.ticks, 1);
}

// The exchange plug-in's sequence: the slot held, the board outline with
// its cut-out areas marked negative merged, then each result grown by half
// its line width into a fresh complex shape.
TEST(OutlineMerge, BoardOutlineLessCutoutAreasThenGrownByHalfTheWidth) {
    CShapeInfo::AllocateShapeInfoWs();
    CComplexShape board;
    CBoundaryShape outline = Box(0, 0, 100000, 80000);
    outline.SetWidth(2000);
    board.AddBoundary(outline);
    const std::vector<CBoundaryShape> cutouts = {Box(20000, 20000, 40000, 40000), Circle(70000, 40000, 8000),
                                                 Box(90000, -5000, 110000, 10000)};
    for (const CBoundaryShape& c : cutouts) {
        const POSITION pos = board.AddBoundary(c);
        CShapeInfo::SetPositive(board.ThisBoundary(pos), false);
    }
    EXPECT_EQ(board.Merge(), 1);
    const oracle::MultiPolygon merged = oracle::Expected({outline}, cutouts);
    ExpectLikeOracle({"board", {outline}, cutouts, 1, 2}, board, 1);

    double grownArea = 0;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = board.FirstBoundary(pos); b; b = board.NextBoundary(pos)) {
        CComplexShape grown;
        grown.Grow(b, outline.GetWidth() / 2, false, 3);
        grownArea += oracle::Of(grown).area;
    }
    CShapeInfo::FreeShapeInfoWs();
    EXPECT_EQ(CShapeInfo::GetInfoWs(), -1);
    oracle::MultiPolygon buffered;
    namespace bg = boost::geometry;
    bg::buffer(merged, buffered, bg::strategy::buffer::distance_symmetric<double>(1000),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(720),
               bg::strategy::buffer::end_round(720), bg::strategy::buffer::point_circle(720));
    EXPECT_NEAR(grownArea, bg::area(buffered), oracle::kTolerance * bg::perimeter(buffered));
}

} // namespace

namespace {

// Two tracks meeting at a 45 degree turn, whose round ends lie on circles
// less than a unit apart. The arcs run together within the vertex tolerance
// and cross twice far apart; the graph's classification disagrees along
// them and both traces fail. Dense routed layers hit this often: the
// outlines come from the union of the flattened inputs instead of being
// lost.
TEST(OutlineMerge, TrackEndsMeetingAtATurn) {
    const CBoundaryShape diagonal = Track({9119382, 2311684}, {8689685, 1881987}, {8707362, 1864310}, {9137059, 2294007});
    const CBoundaryShape straight = Track({8698524, 1885649}, {7982721, 1885649}, {7982721, 1860649}, {8698524, 1860649});
    const MergeCase c{"tracks", {diagonal, straight}, {}, 1, 0};
    CComplexShape shape;
    ExpectLikeOracle(c, shape, c.Run(shape));
}

TEST(OutlineMerge, RoutedLayerWhereTracesFailKeepsItsHoles) {
    // Copper of a routed layer, where traces fail and the polygon fallback
    // takes over: united in input order, Boost.Geometry filled a hole of
    // 3.8e10 square units near (-0.7, 6.8) mm, and a triangular hole between
    // three tracks near (1.1, 7.9) mm was dropped on the way back.
    const MergeCase c{"routed", RoutedLayer(300, 5), {}, 16, 0};
    CComplexShape shape;
    ExpectLikeOracle(c, shape, c.Run(shape));
}

TEST(OutlineMerge, HoleCornerTouchingItsOutline) {
    // Pieces of 10,000-piece routed layers (seeds 16 and 13) where a hole's
    // corner touches the union's outline at one point. Graphed with its own
    // holes, the outline covers the hole's sector there as much as the
    // hole covers the rest: no sector counts as outside, every edge at the
    // point is hidden and the trace through it fails. The failure must be
    // reported and the area kept, never lost silently.
    const MergeCase cases[] = {
        {"Seed16",
         {Box(5820960, 1106249, 5880960, 1166249),
          Track({5821096, 1096829}, {6327838, 1603571}, {6310160, 1621249}, {5803418, 1114507}),
          Track({5882401, 1308190}, {5882401, 565406}, {5907401, 565406}, {5907401, 1308190}),
          Track({5981902, 1207192}, {5632752, 858042}, {5650430, 840364}, {5999580, 1189514})},
         {},
         1,
         1},
        {"Seed13",
         {Track({3304077, 1526967}, {2749728, 972618}, {2767405, 954941}, {3321754, 1509290}),
          Box(2753728, 1036616, 2813728, 1096616),
          Track({2629315, 1039548}, {3056170, 1039548}, {3056170, 1064548}, {2629315, 1064548}),
          Track({2137324, 1105283}, {2778650, 1105283}, {2778650, 1130283}, {2137324, 1130283}),
          Track({2340023, 1159086}, {2878349, 620760}, {2896027, 638438}, {2357701, 1176764}),
          Track({2947096, 1225523}, {2394156, 672583}, {2411834, 654905}, {2964774, 1207845})},
         {},
         1,
         0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CComplexShape shape;
        ExpectLikeOracle(c, shape, c.Run(shape));
        const CComplexShape::TraceReport& report = shape.LastTraceReport();
        EXPECT_EQ(report.lost, report.failed);
        EXPECT_EQ(report.groupsRedone > 0, report.lost > 0);
    }
}

} // namespace

namespace {

// Arc segments of all outlines and holes of a result: tracing keeps the
// inputs' arcs, the polygon fallback flattens them.
int ArcsOf(const CComplexShape& shape) {
    int arcs = 0;
    auto count = [&](const CShape& s) {
        POSITION pos = nullptr;
        for (const CSegment* g = s.FirstSegment(pos); g; g = s.NextSegment(pos)) arcs += g->IsArc();
    };
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        count(*b);
        for (POSITION k = b->FirstCutoutPosn(); k;) count(*b->NextCutout(k));
    }
    return arcs;
}

struct JointCase {
    const char* name;
    std::vector<CBoundaryShape> tracks;
};

// Tracks of a routed layer meeting at a joint: their round ends lie on
// circles less than a unit apart, and the sides leaving one end graze the
// other's circle. The curves cross at grazing angles anywhere along those
// stretches; the graph classed a stretch differently at its two ends and
// every trace failed.
std::vector<JointCase> JointCases() {
    return {
        {"SideLeavesAlongTheOtherEnd",
         {Track({87175, 5019591}, {87175, 5452125}, {62175, 5452125}, {62175, 5019591}),
          Track({83513, 5443286}, {486624, 5846397}, {468947, 5864074}, {65836, 5460963})}},
        {"EndsOnOneCircle",
         {Track({-618713, 7331200}, {-618713, 7725007}, {-643713, 7725007}, {-643713, 7331200}),
          Track({-622374, 7733846}, {-1116430, 8227902}, {-1134108, 8210224}, {-640052, 7716168})}},
        {"ThreeTracksAndATurn",
         {Track({499510, 7936789}, {95248, 7936789}, {95248, 7911789}, {499510, 7911789}),
          Track({278075, 7957447}, {339370, 7896152}, {357047, 7913829}, {295752, 7975124}),
          Track({335709, 7904991}, {335709, 7759224}, {360709, 7759224}, {360709, 7904991})}},
        {"EndCrossingASide",
         {Track({1414560, 3018278}, {1003521, 2607239}, {1021198, 2589562}, {1432237, 3000601}),
          Track({1012360, 2610901}, {508239, 2610901}, {508239, 2585901}, {1012360, 2585901})}},
        // Two tracks of a chain share the circle of their joint; a third
        // crosses both just above where the one's side meets the circle.
        // The other's end arc there is too flat to keep and becomes a line
        // between the same two points as the side.
        {"JointCrossedNearItsTangent",
         {Track({5505854, 357051}, {5505854, 305398}, {5530854, 305398}, {5530854, 357051}),
          Track({5509515, 296559}, {5985629, -179555}, {6003307, -161877}, {5527193, 314237}),
          Track({5654608, 330795}, {5007878, 330795}, {5007878, 305795}, {5654608, 305795})}},
        // A third track's side crosses the two end arcs of a joint, which
        // lie on circles a unit apart, at a grazing angle: the crossings
        // with the two arcs fall 10 units apart, and each lies within a
        // unit of the other arc, which had no edge there.
        {"SideCrossingBothArcsOfAJoint",
         {Track({3194064, 6826327}, {2776896, 6409159}, {2794574, 6391481}, {3211742, 6808649}),
          Track({2744399, 6510592}, {2873154, 6510592}, {2873154, 6535592}, {2744399, 6535592}),
          Track({2881992, 6514252}, {2933028, 6565288}, {2915350, 6582966}, {2864314, 6531930})}},
        // A track a unit off the line of the next track of a chain runs on
        // through the joint: its side cuts the joint's arc twice within a
        // unit of the tangent where the chain's own side leaves the arc.
        {"TrackThroughAJointAlongItsSide",
         {Track({905385, 7646240}, {1417169, 7646240}, {1417169, 7671240}, {905385, 7671240}),
          Track({1408330, 7649901}, {1631018, 7427213}, {1648696, 7444891}, {1426008, 7667579}),
          Track({1484960, 7608626}, {1112666, 7980920}, {1094988, 7963242}, {1467282, 7590948})}},
        // The joint's arcs run 50 units into a third track. The vertex
        // there lies inside that track, whose outline does not pass it; seen
        // with its winding alone it kept edges visible and passed them on to
        // the nearby crossing with the track's side.
        {"JointArcsReachingIntoATrack",
         {Track({8431215, 6259915}, {9199934, 6259915}, {9199934, 6284915}, {8431215, 6284915}),
          Track({8599074, 7025424}, {8599074, 6293703}, {8624074, 6293703}, {8624074, 7025424}),
          Track({8602735, 6284864}, {8935375, 5952224}, {8953053, 5969902}, {8620413, 6302542})}},
        // A third track's side runs over the joint of a chain.
        {"JointAtATrackSide",
         {Track({2093079, 3352312}, {2093079, 2567220}, {2118079, 2567220}, {2118079, 3352312}),
          Track({2096740, 2558381}, {2402517, 2252604}, {2420194, 2270281}, {2114417, 2576058}),
          Track({2356748, 2818540}, {1932095, 2393887}, {1949772, 2376210}, {2374425, 2800863})}},
        // A third track runs along the first one's sides, past the joint:
        // the two sides are one segment piece each between the same two
        // vertices, seen at one end as the one and at the other as the other.
        {"JointOnATrackAlongTheSameLine",
         {Track({8585729, 3542515}, {8762989, 3542515}, {8762989, 3567515}, {8585729, 3567515}),
          Track({8991902, 3567515}, {8663922, 3567515}, {8663922, 3542515}, {8991902, 3542515}),
          Track({8655083, 3563854}, {8390965, 3299736}, {8408643, 3282058}, {8672761, 3546176})}},
        // A chain of two tracks at 45 degrees, crossed at its joint by a
        // third whose side passes 8 units off the joint's corners: one end
        // arc leaves the crossing along the other track's side at an angle
        // a few hundredths of a degree off, bending into that track. Ordered
        // by that angle it lay outside the track, and a trace failed.
        {"JointCrossedBesideItsCorners",
         {Track({5336564, 4264567}, {5493842, 4107289}, {5511520, 4124967}, {5354242, 4282245}),
          Track({5184241, 3962608}, {5411377, 4189744}, {5393699, 4207422}, {5166563, 3980286}),
          Track({5411376, 4189743}, {5629968, 4408335}, {5612290, 4426013}, {5393698, 4207421})}},
        // The same with the chain's first track left out: the corner of the
        // other's end, 6 units from the crossing, split its side there.
        {"TrackEndBesideASide",
         {Track({5336564, 4264567}, {5493842, 4107289}, {5511520, 4124967}, {5354242, 4282245}),
          Track({5411376, 4189743}, {5629968, 4408335}, {5612290, 4426013}, {5393698, 4207421})}},
        // Two crossings 56 units apart on a pad's circle: the piece of arc
        // between them is too flat to bulge and becomes a line, whose
        // direction is off the arc's by more than the angle tolerance. The
        // second crossing did not see itself on that line, took the pad's
        // other half-circle and moved its end onto itself, carrying the
        // first crossing's segment ends along.
        {"PadCrossedTwiceCloseTogether",
         {Circle(-1267504, 4590903, 35000),
          Track({-1004806, 4923852}, {-1320857, 4607801}, {-1303180, 4590124}, {-987129, 4906175}),
          Track({-1320858, 4607802}, {-1594066, 4334594}, {-1576388, 4316916}, {-1303180, 4590124})}},
        // Again on a pad's circle, crossed by two tracks side by side.
        {"PadBetweenTwoTracks",
         {Track({4002489, 8991893}, {3717670, 8707074}, {3735347, 8689397}, {4020166, 8974216}),
          Circle(4026094, 8945535, 35000),
          Track({3667038, 8621069}, {4052042, 9006073}, {4034364, 9023751}, {3649360, 8638747})}},
        // The same on a joint's end arc, crossed twice close together by
        // the next track's turn.
        {"TurnCrossingAJointArcTwice",
         {Track({6100513, 3471528}, {5799974, 3471528}, {5799974, 3446528}, {6100513, 3446528}),
          Track({5799974, 3471528}, {5602347, 3471528}, {5602347, 3446528}, {5799974, 3446528}),
          Track({5411549, 3799571}, {5780871, 3430249}, {5798549, 3447927}, {5429227, 3817249}),
          Track({5780871, 3430249}, {5825018, 3386102}, {5842695, 3403779}, {5798548, 3447926})}},
    };
}

// Three shapes of a routed layer crossing within a unit of one point: the
// crossings are one vertex, and every sector around it lies inside one of
// the shapes through it. No edge there is on the union's outline; counted
// from the emptiest sector as if it lay outside, every one was visible and
// the traces through the vertex failed.
std::vector<JointCase> OnePointCases() {
    return {
        {"ThreeSides",
         {Track({9406346, 6796292}, {9468723, 6796292}, {9468723, 6821292}, {9406346, 6821292}),
          Track({9517698, 6886074}, {9420536, 6788912}, {9438214, 6771234}, {9535376, 6868396}),
          Track({9402915, 7379866}, {9402915, 6659996}, {9427915, 6659996}, {9427915, 7379866})}},
        {"PadAndTwoTracks",
         {Track({4012057, 8365100}, {4261824, 8614867}, {4244147, 8632544}, {3994380, 8382777}),
          Circle(4252986, 8623706, 35000),
          Track({3892884, 8210581}, {4284804, 8602501}, {4267126, 8620179}, {3875206, 8228259})}},
        // A track's side cuts a pad's corner 8 units from it: the
        // crossings with the two sides and the corner are one vertex.
        {"SideCuttingAPadCorner",
         {Box(2673326, 7633187, 2733326, 7693187),
          Track({2419500, 7887021}, {2942812, 7363709}, {2960490, 7381387}, {2437178, 7904699})}},
        // A pad's side 4 units from a track's side, both crossed by a third
        // track: the two crossings are one vertex, from which the walls of
        // the slot between pad and track leave at nearly one angle.
        {"SlotBetweenPadAndTrack",
         {Track({2847757, 4978356}, {3295319, 5425918}, {3277641, 5443596}, {2830079, 4996034}),
          Track({3130267, 5220052}, {3130267, 5300608}, {3105267, 5300608}, {3105267, 5220052}),
          Box(3045263, 5231390, 3105263, 5291390)}},
        // The same between two tracks 6 units apart, one wall of the slot
        // leaving a vertex just below east.
        {"SlotBetweenTwoTracks",
         {Track({4141254, 9622347}, {4293614, 9622347}, {4293614, 9647347}, {4141254, 9647347}),
          Track({4352062, 9762805}, {3930695, 9341438}, {3948372, 9323761}, {4369739, 9745128}),
          Track({4273798, 9622341}, {3957531, 9622341}, {3957531, 9597341}, {4273798, 9597341})}},
        // A track's side runs 40 units inside a pad's circle, a second
        // track crossing both 262 units from where the side leaves the
        // circle: the crossing stands 11 units off the circle, and the
        // circle's piece between the two, too flat to bulge, lies on the
        // side's piece.
        {"PadGrazedByATrackSideCrossedByAnother",
         {Track({1718516, 5888136}, {1393805, 5563425}, {1411482, 5545748}, {1736193, 5870459}),
          Track({1225255, 5732477}, {1473865, 5483867}, {1491543, 5501545}, {1242933, 5750155}),
          Circle(1453146, 5537970, 35000)}},
        {"TrackEndingOnAPadAndAnother",
         {Track({8478305, 8131619}, {8044481, 8565443}, {8026803, 8547765}, {8460627, 8113941}),
          Circle(8012773, 8549873, 35000),
          Track({8055709, 8509406}, {8343323, 8797020}, {8325645, 8814698}, {8038031, 8527084})}},
    };
}

class TracksMeetingAtAJoint : public ::testing::TestWithParam<JointCase> {};

TEST_P(TracksMeetingAtAJoint, TraceIntoOneOutlineWithTheirArcs) {
    const JointCase& j = GetParam();
    const MergeCase c{j.name, j.tracks, {}, 1, 0};
    CComplexShape shape;
    const int count = c.Run(shape);
    ExpectLikeOracle(c, shape, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(shape.LastTraceReport().failed, 0);
    EXPECT_GT(ArcsOf(shape), 0) << "the outline came from flattened polygons";
}

INSTANTIATE_TEST_SUITE_P(Cases, TracksMeetingAtAJoint, ::testing::ValuesIn(JointCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CrossingAtOnePoint, TracksMeetingAtAJoint, ::testing::ValuesIn(OnePointCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A pad whose corners lie within the vertex tolerance of a track's side:
// the side crosses the pad's sides a few units from its corners, and the
// pad's edge there carries the direction of its side beyond the corner,
// a few thousandths of a degree off the track's.
std::vector<JointCase> CornerNearASideCases() {
    return {
        // The pad's top 8 units above the track's lower side.
        {"PadTopJustAboveATrackSide",
         {Box(3742927, 3239519, 3802927, 3299519),
          Track({4127909, 3324511}, {3704865, 3324511}, {3704865, 3299511}, {4127909, 3299511})}},
        // The same upside down: the pad's bottom 8 units below the track's
        // upper side.
        {"PadBottomJustBelowATrackSide",
         {Box(3742927, -3299519, 3802927, -3239519),
          Track({3704865, -3324511}, {4127909, -3324511}, {4127909, -3299511}, {3704865, -3299511})}},
    };
}

class CornerNearASide : public ::testing::TestWithParam<JointCase> {};

TEST_P(CornerNearASide, TracesInEitherOrder) {
    const JointCase& j = GetParam();
    const MergeCase c{j.name, j.tracks, {}, 1, 0};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "in reversed order" : "in order");
        CComplexShape shape;
        const int count = c.Run(shape, reversed);
        ExpectLikeOracle(c, shape, count);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(shape.LastTraceReport().failed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CornerNearASide, ::testing::ValuesIn(CornerNearASideCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutlineMerge, RoutedLayersTraceWithTheirArcs) {
    // Copper of routed layers: every outline comes out of the graph, none
    // from the polygon fallback (whose outlines have no arcs).
    for (const auto& [pieces, seed] : {std::pair{300, 5u}, std::pair{200, 17u}}) {
        SCOPED_TRACE(std::to_string(pieces) + " pieces, seed " + std::to_string(seed));
        const MergeCase c{"routed", RoutedLayer(pieces, seed), {}, 0, 0};
        CComplexShape shape;
        ExpectLikeOracle(c, shape, c.Run(shape));
        EXPECT_EQ(shape.LastTraceReport().failed, 0);
        POSITION pos = nullptr;
        for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos))
            EXPECT_GT(ArcsOf(CComplexShape(*b)), 0) << oracle::Describe(*b);
    }
}

// A grid of tracks over a pad: the crossings split every shape into dozens
// of pieces, those of two tracks over the pad lie inside it (no outline of
// the union passes them), and the grid's cells beside the pad are holes
// whose sides are pieces of the tracks. The shapes asked about each vertex
// and hole are then long enough to be asked through their pieces' index.
TEST(OutlineMerge, GridOfTracksOverAPad) {
    std::vector<CBoundaryShape> copper = {Box(250000, 250000, 1750000, 1750000)};
    for (int k = 0; k < 9; ++k) {
        const int at = k * 250000;
        copper.push_back(Capsule(1000000, at, 2100000, 12500, 0));
        copper.push_back(Capsule(at, 1000000, 2100000, 12500, std::numbers::pi / 2));
    }
    const MergeCase c{"grid", copper, {}, 1, 0};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "in reversed order" : "in order");
        CComplexShape shape;
        const int count = c.Run(shape, reversed);
        ExpectLikeOracle(c, shape, count);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(shape.LastTraceReport().failed, 0);
        // The grid's 8 x 8 cells less the 6 x 6 under the pad.
        EXPECT_EQ(oracle::Of(shape).holes, 64 - 36);
    }
}

TEST(OutlineMerge, RoutedLayersOfAThousandPiecesTraceWithoutFailing) {
    // Denser copper, where crossings fall within the tolerance of each other
    // and of joints: every trace through the graph closes (one of these
    // layers failed 104 traces, each sending its group to the fallback).
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CComplexShape shape;
        for (const CBoundaryShape& b : RoutedLayer(1000, seed)) shape.AddBoundary(b);
        shape.Merge();
        EXPECT_EQ(shape.LastTraceReport().failed, 0);
    }
}

} // namespace

namespace {

// Every segment of every outline and hole, in order.
std::vector<CSegment> SegmentsOf(const CComplexShape& shape) {
    std::vector<CSegment> all;
    auto add = [&](const CShape& s) {
        POSITION pos = nullptr;
        for (const CSegment* g = s.FirstSegment(pos); g; g = s.NextSegment(pos)) all.push_back(*g);
    };
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        add(*b);
        for (POSITION k = b->FirstCutoutPosn(); k;) add(*b->NextCutout(k));
    }
    return all;
}

TEST(OutlineMerge, ResultDoesNotDependOnEarlierMerges) {
    // Shape records and their identifiers outlive a merge while the caller
    // holds the slot: the tie-breaks they decide must not change a later
    // result.
    const std::vector<CBoundaryShape> copper = RoutedLayer(100, 17);
    auto merged = [&] {
        CComplexShape shape;
        for (const CBoundaryShape& b : copper) shape.AddBoundary(b);
        shape.Merge();
        return SegmentsOf(shape);
    };
    const std::vector<CSegment> first = merged();
    CShapeInfo::AllocateShapeInfoWs();
    for (unsigned seed : {3u, 4u}) {
        CComplexShape other;
        for (const CBoundaryShape& b : RoutedLayer(60, seed)) other.AddBoundary(b);
        other.Merge();
    }
    EXPECT_TRUE(merged() == first);
    CShapeInfo::FreeShapeInfoWs();
    EXPECT_TRUE(merged() == first);
}

} // namespace

namespace {

// A closed polygon of n corners round a circle.
CBoundaryShape RoundPlate(int n, int radius) {
    CShape outline;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const CPoint p(static_cast<int>(std::lround(radius * std::cos(a))), static_cast<int>(std::lround(radius * std::sin(a))));
        if (i == 0) outline.Start(p);
        else outline.LineTo(p);
    }
    outline.Close();
    return CBoundaryShape(outline);
}

struct CoveredHoleCase {
    const char* name;
    CBoundaryShape source;
    bool kept;
};

// The nesting after the positive union drops a hole of a merged outline
// that one positive input covers wholly, short or long (a plate's outline
// of hundreds of segments), and keeps it where the input's own cut-out or
// edge lies over or near it.
TEST(OutlineMerge, HoleThatOneInputCoversIsDropped) {
    const CShape hole(CBox(-5000, -5000, 5000, 5000));
    const std::vector<CoveredHoleCase> cases = {
        {"ShortCover", RoundPlate(8, 100000), false},
        {"LongCover", RoundPlate(400, 100000), false},
        {"LongCoverWithCutoutOverTheHole", WithCutout(RoundPlate(400, 100000), CShape::Circle(CPoint(0, 0), 20000)),
         true},
        // The hole's corners within the vertex tolerance of the plate's edge.
        {"LongCoverGrazingTheHole", RoundPlate(400, 7080), true},
    };
    for (const CoveredHoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShapeInfo::AllocateShapeInfoWs();
        CComplexShape source;
        source.AddBoundary(c.source);
        CComplexShape work;
        work.AddBoundary(WithCutout(Box(-20000, -20000, 20000, 20000), hole));
        work.NormaliseCutouts(&source, false);
        CShapeInfo::FreeShapeInfoWs();
        ASSERT_EQ(work.GetCount(), 1);
        POSITION pos = nullptr;
        EXPECT_EQ(work.FirstBoundary(pos)->CountCutouts() == 1, c.kept);
    }
}

} // namespace

namespace {

// A pad's side four units beside a track's, a third track crossing both and
// a fourth closing a small hole below them: the two crossings make one
// vertex and the traces round the hole fail. Long tracks hanging from the
// fourth give the group boundaries enough that, compared over the whole
// group, the hole's area lay within the tolerance and it came back filled.
TEST(OutlineMerge, HoleThatATraceLostIsNotFilled) {
    MergeCase c{"pad beside a track",
                {Track({2847757, 4978356}, {3295319, 5425918}, {3277641, 5443596}, {2830079, 4996034}),
                 Track({3130267, 5220052}, {3130267, 5300608}, {3105267, 5300608}, {3105267, 5220052}),
                 Track({3185804, 5215207}, {2651280, 5215207}, {2651280, 5190207}, {3185804, 5190207}),
                 Box(3045263, 5231390, 3105263, 5291390)},
                {},
                1,
                8};
    for (int k = 0; k < 12; ++k) {
        const int x = 2665000 + k * 30000;
        c.positive.push_back(Track({x + 12500, 2000000}, {x + 12500, 5200000}, {x - 12500, 5200000}, {x - 12500, 2000000}));
    }
    CComplexShape shape;
    const int count = c.Run(shape);
    ExpectLikeOracle(c, shape, count);
    const oracle::Measure got = oracle::Of(shape);
    // The hole by the pad and seven between the hanging tracks and the
    // diagonal one.
    EXPECT_EQ(got.outlines, 1);
    EXPECT_EQ(got.holes, 8);
}

} // namespace
