#include "router/routing/PathTracer.h"

#include "router/routing/CellPortal.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/ViaSite.h"
#include "router/routing/tests/ObstacleField.h"
#include "router/routing/tests/PathFixture.h"
#include "router/board/SearchTreeSet.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/designfile/records/Padstacks.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using geometry::AxisBox;
using geometry::IntegerPoint;
using geometry::RealPoint;
using testing::describe;
using testing::PathFixture;
using testing::SearchTestHost;

// Every leg obeys the angle rule, and consecutive corners differ.
void expectLegsFollowTheRule(const std::vector<PathSegment>& segments, AngleRule rule) {
    for (const PathSegment& s : segments) {
        for (std::size_t i = 0; i + 1 < s.corners.size(); ++i) {
            const IntegerPoint a = s.corners[i], b = s.corners[i + 1];
            EXPECT_FALSE(a == b) << describe(segments);
            if (rule == AngleRule::ORTHOGONAL_90) {
                EXPECT_TRUE(testing::isOrthogonal(a, b)) << describe(segments);
            } else if (rule == AngleRule::DIAGONAL_45) {
                EXPECT_TRUE(testing::isOctilinear(a, b)) << describe(segments);
            }
        }
    }
}

// Searches the board (net 1) from one pin to the other and traces the hit
// under the rule; the traced segments, or a fatal failure.
void searchAndTrace(board::RouterBoard& board, const board::ComponentPinPtr& from,
                    const board::ComponentPinPtr& to, AngleRule rule, std::vector<PathSegment>& segments) {
    SearchTestHost host(board, 1, 1);
    const RouteParameters p(board, 1, RouteSettings::forBoard(board));
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create({from}, {to}, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    board::ItemSet ripped;
    const std::unique_ptr<PathTracer> tracer =
        PathTracer::trace(&*hit, p, host.tree(), rule, ripped, board::DiagnosticsLevel::BASIC);
    ASSERT_TRUE(tracer);
    segments = tracer->segments();
}

// Consecutive segments meet where the via goes.
void expectSegmentsJoin(const std::vector<PathSegment>& segments) {
    for (std::size_t i = 0; i + 1 < segments.size(); ++i)
        EXPECT_TRUE(segments[i].corners.back() == segments[i + 1].corners.front()) << describe(segments);
}

TEST(PathTracerCorners, AngleCornerTable) {
    struct Case {
        const char* name;
        AngleRule rule;
        bool flag;
        RealPoint a, b, expected;
    };
    const Case cases[] = {
        {"45, flat, flag false", AngleRule::DIAGONAL_45, false, {0, 0}, {10, 4}, {6, 0}},
        {"45, flat, flag true", AngleRule::DIAGONAL_45, true, {0, 0}, {10, 4}, {4, 4}},
        {"45, flat, leftwards, flag false", AngleRule::DIAGONAL_45, false, {10, 4}, {0, 0}, {4, 4}},
        {"45, flat, leftwards, flag true", AngleRule::DIAGONAL_45, true, {10, 4}, {0, 0}, {6, 0}},
        {"45, steep, flag false", AngleRule::DIAGONAL_45, false, {0, 0}, {4, 10}, {4, 4}},
        {"45, steep, flag true", AngleRule::DIAGONAL_45, true, {0, 0}, {4, 10}, {0, 6}},
        {"45, steep, downwards, flag false", AngleRule::DIAGONAL_45, false, {0, 10}, {4, 0}, {4, 6}},
        {"45, steep, downwards, flag true", AngleRule::DIAGONAL_45, true, {0, 10}, {4, 0}, {0, 4}},
        {"45, diagonal already", AngleRule::DIAGONAL_45, false, {0, 0}, {5, 5}, {5, 5}},
        {"45, diagonal already, flag true", AngleRule::DIAGONAL_45, true, {0, 0}, {5, 5}, {0, 0}},
        {"90, flag true", AngleRule::ORTHOGONAL_90, true, {0, 0}, {10, 4}, {0, 4}},
        {"90, flag false", AngleRule::ORTHOGONAL_90, false, {0, 0}, {10, 4}, {10, 0}},
        {"any angle gives b", AngleRule::ANY_ANGLE, true, {0, 0}, {10, 4}, {10, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RealPoint corner = PathTracer::angleCorner(c.rule, c.flag, c.a, c.b);
        EXPECT_DOUBLE_EQ(corner.x, c.expected.x);
        EXPECT_DOUBLE_EQ(corner.y, c.expected.y);
    }
}

TEST(PathTracerCorners, AngleCornerLegsFollowTheRuleOnRandomPoints) {
    const std::uint64_t seed = 20261213;
    std::cout << "seed " << seed << '\n';
    geometry::Random random(seed);
    auto coordinate = [&] { return static_cast<std::int32_t>(random.below(20001)) - 10000; };
    for (int i = 0; i < 2000; ++i) {
        const IntegerPoint a(coordinate(), coordinate()), b(coordinate(), coordinate());
        for (const AngleRule rule : {AngleRule::DIAGONAL_45, AngleRule::ORTHOGONAL_90}) {
            for (const bool flag : {false, true}) {
                const IntegerPoint c = PathTracer::angleCorner(rule, flag, RealPoint(a), RealPoint(b)).round();
                const bool ok = rule == AngleRule::DIAGONAL_45
                                    ? testing::isOctilinear(a, c) && testing::isOctilinear(c, b)
                                    : testing::isOrthogonal(a, c) && testing::isOrthogonal(c, b);
                ASSERT_TRUE(ok) << "seed " << seed << " case " << i << " a " << a.toString() << " b " << b.toString()
                                << " corner " << c.toString();
            }
        }
    }
}

// A portal of a given shape and dimension, for the leg order.
class ShapePortal final : public Portal {
public:
    ShapePortal(geometry::ConvexPolygonShapePtr shape, int dimension)
        : Portal(PortalKind::CELL_PORTAL), shape_(std::move(shape)), dimension_(dimension) {}
    int dimension() const override { return dimension_; }
    int sectionCount() const override { return 1; }
    SectionSearchState& sectionState(int) override { return state_; }
    geometry::ConvexPolygonShapePtr shape() const override { return shape_; }
    RouteCell* otherCell(const RouteCell&) const override { return nullptr; }
    void resetSearchStates() override { state_.reset(); }

private:
    geometry::ConvexPolygonShapePtr shape_;
    int dimension_;
    SectionSearchState state_;
};

// Segments as degenerate octagons: vertical, horizontal and the two
// diagonals of the square 0..100.
geometry::ConvexPolygonShapePtr vertical() { return std::make_shared<const AxisBox>(0, 0, 0, 100); }
geometry::ConvexPolygonShapePtr horizontal() { return std::make_shared<const AxisBox>(0, 0, 100, 0); }
geometry::ConvexPolygonShapePtr rising() {
    return geometry::ConvexPolygonShape::fromOctagonBounds(0, 0, 100, 100, 0, 0, 0, 200);
}
geometry::ConvexPolygonShapePtr falling() {
    return geometry::ConvexPolygonShape::fromOctagonBounds(0, 0, 100, 100, -100, 100, 100, 100);
}

TEST(PathTracerCorners, LegOrderTable) {
    struct Case {
        const char* name;
        geometry::ConvexPolygonShapePtr shape;
        int dimension;
        RealPoint p, from;
        bool plain, mirrored;
    };
    const auto tall = std::make_shared<const AxisBox>(0, 0, 100, 300);
    const auto wide = std::make_shared<const AxisBox>(0, 0, 300, 100);
    const auto square = std::make_shared<const AxisBox>(0, 0, 100, 100);
    const Case cases[] = {
        {"overlap taller than wide", tall, 2, {0, 0}, {10, 10}, true, false},
        {"overlap wider than tall", wide, 2, {0, 0}, {10, 10}, false, true},
        {"square overlap: both", square, 2, {0, 0}, {10, 10}, true, true},
        {"vertical edge", vertical(), 1, {0, 50}, {-40, 0}, true, false},
        {"horizontal edge", horizontal(), 1, {50, 0}, {0, -40}, false, true},
        // A rising diagonal: p up and right of from (same signs).
        {"rising diagonal, same signs, flat move", rising(), 1, {40, 10}, {0, 0}, true, false},
        {"rising diagonal, same signs, steep move", rising(), 1, {10, 40}, {0, 0}, false, true},
        {"rising diagonal, mixed signs, flat move", rising(), 1, {40, -10}, {0, 0}, false, true},
        {"rising diagonal, mixed signs, steep move", rising(), 1, {10, -40}, {0, 0}, true, false},
        {"falling diagonal, mixed signs, flat move", falling(), 1, {40, -10}, {0, 0}, true, false},
        {"falling diagonal, same signs, flat move", falling(), 1, {40, 10}, {0, 0}, false, true},
        {"equal magnitudes: false both ways", rising(), 1, {20, 20}, {0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapePortal portal(c.shape, c.dimension);
        EXPECT_EQ(PathTracer::legOrder(c.p, c.from, portal, false), c.plain);
        EXPECT_EQ(PathTracer::legOrder(c.p, c.from, portal, true), c.mirrored);
    }
}

using Corners = std::vector<geometry::IntegerPoint>;

// The corners of a path so far, the next corner, and the corners left.
struct CornerCase {
    const char* name;
    Corners corners;
    geometry::IntegerPoint next;
    Corners expected;
    double tolerance = 0.0;
};

TEST(PathTracerCorners, SpikesAreTakenBackBeforeTheNextCorner) {
    const CornerCase cases[] = {
        // The path seen on a real board: up a vertical line and back down.
        {"back down short of the start", {{1429717, -1146971}, {1429717, -1143468}}, {1429717, -1146649},
         {{1429717, -1146971}}},
        {"back past the start", {{0, 0}, {0, 100}}, {0, -50}, {{0, 0}}},
        {"diagonal spike", {{0, 0}, {10, 10}, {40, 40}}, {20, 20}, {{0, 0}, {10, 10}}},
        {"back over two corners on one line", {{-10, 5}, {0, 0}, {0, 50}, {0, 100}}, {0, -10}, {{-10, 5}, {0, 0}}},
        {"straight on is kept", {{0, 0}, {0, 100}}, {0, 200}, {{0, 0}, {0, 100}}},
        {"a turn is kept", {{0, 0}, {0, 100}}, {50, 100}, {{0, 0}, {0, 100}}},
        {"a sharp turn off the line is kept", {{0, 0}, {0, 100}}, {1, 0}, {{0, 0}, {0, 100}}},
        {"one corner only", {{0, 0}}, {0, 10}, {{0, 0}}},
        // A free-angle zigzag seen on a real board: the corners run back
        // and forth a fraction of a unit off one line after rounding.
        {"rounded reversal kept without tolerance",
         {{1532728, -991837}, {1528438, -1034871}, {1529051, -1033068}}, {1528276, -1035348},
         {{1532728, -991837}, {1528438, -1034871}, {1529051, -1033068}}},
        {"rounded reversal within the tolerance",
         {{1532728, -991837}, {1528438, -1034871}, {1529051, -1033068}}, {1528276, -1035348},
         {{1532728, -991837}, {1528438, -1034871}}, 750.0},
        {"reversal off the line by less than the tolerance", {{0, 0}, {0, 1000}}, {300, 200}, {{0, 0}}, 750.0},
        {"reversal off the line by more than the tolerance is kept", {{0, 0}, {0, 1000}}, {800, 200},
         {{0, 0}, {0, 1000}}, 750.0},
        {"a right angle turn near the line is kept", {{0, 0}, {0, 1000}}, {100, 1000}, {{0, 0}, {0, 1000}}, 750.0},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Corners corners = c.corners;
        PathTracer::dropSpikesBefore(corners, c.next, c.tolerance);
        EXPECT_EQ(corners, c.expected);
    }
}

TEST(PathTracerCorners, LoopsAreTakenBackBeforeTheNextCorner) {
    const CornerCase cases[] = {
        // The path seen on a real board: east along a line, down, back west
        // and up onto the line it came along, then on east. The board merged
        // the pieces into a closed trace and dropped every one of them.
        {"back onto a leg passed before",
         {{1578904, -888634}, {1578904, -886631}, {1791955, -886631}, {1793958, -888634}, {1720864, -888634},
          {1720332, -888102}},
         {1720332, -886631},
         {{1578904, -888634}, {1578904, -886631}}},
        {"back at a corner passed before", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {100, 0}, {{0, 0}}},
        {"back at the first corner", {{0, 0}, {100, 0}, {100, 100}}, {0, 0}, {{0, 0}}},
        {"onto a diagonal leg", {{0, 0}, {100, 100}, {100, 200}, {0, 200}}, {50, 50}, {{0, 0}}},
        {"the earliest meeting counts", {{0, 0}, {100, 0}, {100, 100}, {50, 100}, {50, -100}}, {50, 0}, {{0, 0}}},
        {"beside a leg is kept", {{0, 0}, {100, 0}, {100, 100}, {50, 100}}, {50, 1}, {{0, 0}, {100, 0}, {100, 100}, {50, 100}}},
        {"on the line of a leg beyond its end is kept", {{0, 0}, {100, 0}, {100, 100}, {200, 100}}, {150, 0},
         {{0, 0}, {100, 0}, {100, 100}, {200, 100}}},
        {"straight on is kept", {{0, 0}, {100, 0}}, {200, 0}, {{0, 0}, {100, 0}}},
        {"no corners", {}, {0, 0}, {}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Corners corners = c.corners;
        PathTracer::dropLoopBefore(corners, c.next);
        EXPECT_EQ(corners, c.expected);
    }
}

TEST(PathTracerCorners, CloseHopsAreTakenOutOfThePath) {
    // Vias of pads 7000 across and clearance 2500 clash below 16500 apart.
    constexpr double reach = 16500.0;
    using Segments = std::vector<PathSegment>;
    struct HopCase {
        const char* name;
        int destinationLayer;
        int startLayer;
        Segments segments;
        Segments expected;
    };
    const HopCase cases[] = {
        // The path seen on a real board: along layer 1, round something of
        // layer 1 on layer 0 between vias 12400 apart, on along layer 1.
        {"a hop inside the path", 1, 1,
         {{{{1331476, -970800}, {1331476, -754166}}, 1},
          {{{1331476, -754166}, {1337634, -752728}, {1330176, -741998}, {1329084, -741998}}, 0},
          {{{1329084, -741998}, {1327154, -740068}, {1327154, -730000}}, 1}},
         {{{{1331476, -970800}, {1331476, -754166}, {1331476, -744390}, {1329084, -741998}, {1327154, -740068},
            {1327154, -730000}},
           1}}},
        {"a hop at the destination end", 0, 0,
         {{{{0, 0}, {0, 5000}}, 1}, {{{0, 5000}, {0, 9000}}, 0}},
         {{{{0, 0}, {0, 5000}, {0, 9000}}, 0}}},
        {"a hop at the start end", 0, 0,
         {{{{0, 0}, {0, 30000}}, 0}, {{{0, 30000}, {3000, 33000}}, 1}},
         {{{{0, 0}, {0, 30000}, {3000, 33000}}, 0}}},
        {"vias far enough apart are kept", 1, 1,
         {{{{0, 0}, {0, 30000}}, 1}, {{{0, 30000}, {0, 47000}}, 0}, {{{0, 47000}, {0, 60000}}, 1}},
         {{{{0, 0}, {0, 30000}}, 1}, {{{0, 30000}, {0, 47000}}, 0}, {{{0, 47000}, {0, 60000}}, 1}}},
        // The second via would clash with the first just the same: the
        // first goes on to the third layer itself.
        {"a hop on to a third layer", 0, 2,
         {{{{0, 0}, {0, 30000}}, 0}, {{{0, 30000}, {0, 35000}}, 1}, {{{0, 35000}, {0, 60000}}, 2}},
         {{{{0, 0}, {0, 30000}}, 0}, {{{0, 30000}, {0, 35000}, {0, 60000}}, 2}}},
        {"a hop on to a third layer at the start end", 0, 2,
         {{{{0, 0}, {0, 30000}}, 0}, {{{0, 30000}, {3000, 33000}}, 1}},
         {{{{0, 0}, {0, 30000}}, 0}, {{{0, 30000}, {3000, 33000}}, 2}}},
        {"a hop on to a third layer at the destination end", 0, 0,
         {{{{0, 0}, {0, 5000}}, 1}, {{{0, 5000}, {0, 30000}}, 2}, {{{0, 30000}, {0, 60000}}, 0}},
         {{{{0, 0}, {0, 5000}, {0, 30000}}, 2}, {{{0, 30000}, {0, 60000}}, 0}}},
        {"a hop on to a third layer then a hop back", 0, 0,
         {{{{0, 0}, {0, 30000}}, 0},
          {{{0, 30000}, {0, 35000}}, 1},
          {{{0, 35000}, {0, 40000}}, 2},
          {{{0, 40000}, {0, 60000}}, 0}},
         {{{{0, 0}, {0, 30000}, {0, 40000}, {0, 60000}}, 0}}},
        {"two hops in a row", 1, 1,
         {{{{0, 0}, {0, 30000}}, 1},
          {{{0, 30000}, {0, 35000}}, 0},
          {{{0, 35000}, {0, 40000}}, 1},
          {{{0, 40000}, {0, 45000}}, 0},
          {{{0, 45000}, {0, 60000}}, 1}},
         {{{{0, 0}, {0, 30000}, {0, 35000}, {0, 40000}, {0, 45000}, {0, 60000}}, 1}}},
    };
    for (const HopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Segments segments = c.segments;
        const bool dropped =
            PathTracer::dropCloseHops(segments, c.destinationLayer, c.startLayer, AngleRule::DIAGONAL_45, reach);
        EXPECT_EQ(dropped, segments != c.segments);
        ASSERT_EQ(segments.size(), c.expected.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].layer, c.expected[i].layer) << i;
            EXPECT_EQ(segments[i].corners, c.expected[i].corners) << i;
        }
    }
}

TEST(PathTracerCorners, NoHitGivesNoTracer) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    board::ItemSet ripped;
    EXPECT_FALSE(PathTracer::trace(nullptr, p, nullptr, AngleRule::DIAGONAL_45, ripped, board::DiagnosticsLevel::BASIC));
}

TEST(PathTracerCorners, ChainWithoutStartDoorGivesNoSegments) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    ViaSite site(std::make_shared<const AxisBox>(0, 0, 1000, 1000), {500, 500}, 0, 1);
    const SearchHit hit{&site, 1, std::nullopt};
    board::ItemSet ripped;
    geometry::DiagnosticsCapture capture;
    const std::unique_ptr<PathTracer> tracer =
        PathTracer::trace(&hit, p, nullptr, AngleRule::DIAGONAL_45, ripped, board::DiagnosticsLevel::BASIC);
    ASSERT_TRUE(tracer);
    EXPECT_TRUE(tracer->segments().empty());
    EXPECT_FALSE(tracer->startItem());
    EXPECT_EQ(capture.count(), 1u);
}

// A chain built by hand: destination door in cell A, an edge portal into
// cell B, the start door in B.
struct HandChain {
    PathFixture f;
    MaximalCell a;
    MaximalCell b;
    CellPortal edge;
    ItemPortal destinationDoor;
    ItemPortal startDoor;

    explicit HandChain(AngleRule rule)
        : f(rule), a(std::make_shared<const AxisBox>(10000, -3000, 30000, 3000), 0, 1),
          b(std::make_shared<const AxisBox>(-30000, -8000, 10000, 8000), 0, 2), edge(a, b),
          destinationDoor(f.right, 0, &a, f.right->treeShapeIn(f.b->searchTrees().defaultTree(), 0)),
          startDoor(f.left, 0, &b, f.left->treeShapeIn(f.b->searchTrees().defaultTree(), 0)) {
        a.addPortal(edge);
        b.addPortal(edge);
        // Start items are marked in their route data by the search; here
        // only the backtrack links matter.
        const RouteParameters p = f.parameters();
        edge.sectionLines(p.compensatedHalfWidth(0));
    }

    void link(int edgeSection) {
        edge.sectionState(edgeSection).backtrackPortal = &startDoor;
        destinationDoor.sectionState(0).backtrackPortal = &edge;
        destinationDoor.sectionState(0).backtrackSection = edgeSection;
    }
};

TEST(PathTracerCorners, BacktrackNamesTheCellBeforeEachPortal) {
    HandChain c(AngleRule::DIAGONAL_45);
    c.link(0);
    board::ItemSet ripped;
    const std::vector<BacktrackStep> steps = PathTracer::backtrack(SearchHit{&c.destinationDoor, 0, std::nullopt}, ripped);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].portal, &c.destinationDoor);
    EXPECT_EQ(steps[0].cell, &c.a);
    EXPECT_EQ(steps[1].portal, &c.edge);
    EXPECT_EQ(steps[1].cell, &c.b);
    EXPECT_EQ(steps[2].portal, &c.startDoor);
    EXPECT_EQ(steps[2].cell, &c.b);
    EXPECT_TRUE(ripped.empty());
}

TEST(PathTracerCorners, SectionBeyondThePortalIsClampedWithADiagnostic) {
    HandChain c(AngleRule::DIAGONAL_45);
    const int lastSection = c.edge.sectionCount() - 1;
    c.link(lastSection);
    c.destinationDoor.sectionState(0).backtrackSection = 99;
    board::ItemSet ripped;
    geometry::DiagnosticsCapture capture;
    const std::vector<BacktrackStep> steps = PathTracer::backtrack(SearchHit{&c.destinationDoor, 0, std::nullopt}, ripped);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].section, lastSection);
    EXPECT_EQ(capture.count(), 1u);
}

class HandChainTrace : public ::testing::TestWithParam<AngleRule> {};

TEST_P(HandChainTrace, CornersStayInTheCellsAndFollowTheRule) {
    HandChain c(GetParam());
    ASSERT_GE(c.edge.sectionCount(), 2);
    for (int section = 0; section < c.edge.sectionCount(); ++section) {
        SCOPED_TRACE("section " + std::to_string(section));
        c.link(section);
        const RouteParameters p = c.f.parameters();
        board::ItemSet ripped;
        const SearchHit hit{&c.destinationDoor, 0, std::nullopt};
        const std::unique_ptr<PathTracer> tracer =
            PathTracer::trace(&hit, p, &c.f.b->searchTrees().defaultTree(), GetParam(), ripped,
                              board::DiagnosticsLevel::BASIC);
        ASSERT_TRUE(tracer);
        const std::vector<PathSegment>& segments = tracer->segments();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].layer, 0);
        EXPECT_EQ(tracer->startItem(), c.f.left);
        EXPECT_EQ(tracer->destinationItem(), c.f.right);
        const std::vector<IntegerPoint>& corners = segments[0].corners;
        ASSERT_GE(corners.size(), 2u);
        EXPECT_TRUE(corners.front() == IntegerPoint(20000, 0)) << describe(segments);
        EXPECT_TRUE(testing::inPad(corners.back(), {-20000, 0}, PathFixture::PAD)) << describe(segments);
        expectLegsFollowTheRule(segments, GetParam());
        // Every corner lies in one of the two cells, and the crossing from A
        // to B is within the passage of the edge (|y| < 3000).
        for (IntegerPoint q : corners) {
            const bool inA = q.x >= 10000 && q.x <= 30000 && q.y >= -3000 && q.y <= 3000;
            const bool inB = q.x >= -30000 && q.x <= 10000 && q.y >= -8000 && q.y <= 8000;
            EXPECT_TRUE(inA || inB) << describe(segments);
        }
        // Every leg from a corner in A to one in B crosses x = 10000 between
        // the passage's ends.
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const IntegerPoint u = corners[i], v = corners[i + 1];
            if (u.x > 10000 && v.x < 10000) {
                const double t = (10000.0 - u.x) / (static_cast<double>(v.x) - u.x);
                const double y = u.y + t * (v.y - u.y);
                EXPECT_LT(std::fabs(y), 3000.0) << describe(segments);
            }
        }
    }
}

// A trace of another net, ripped up on the way, whose obstacle cell is
// narrower than the new trace: the strip N (around y = 8200) runs above the
// door cells A and B, which reach up to its lower border, and is the only way
// from one to the other.
TEST(PathTracerCorners, NarrowObstacleCellIsCrossedThroughItsMiddle) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        SCOPED_TRACE(std::string(board::name(rule)));
        PathFixture f(rule);
        board::ItemSearchTree& tree = f.b->searchTrees().defaultTree();
        const board::PathTracePtr ripped = f.b.trace({{-12000, 8200}, {12000, 8200}}, 0, 100, {2});
        ObstacleCell n(ripped, 0, tree);
        const int stripLow = n.shape()->boundingBox().lowerLeft().y;
        MaximalCell a(std::make_shared<const AxisBox>(10000, -3000, 30000, stripLow), 0, 1);
        MaximalCell b(std::make_shared<const AxisBox>(-30000, -8000, -10000, stripLow), 0, 3);
        CellPortal an(a, n);
        CellPortal nb(n, b);
        ItemPortal destinationDoor(f.right, 0, &a, f.right->treeShapeIn(tree, 0));
        ItemPortal startDoor(f.left, 0, &b, f.left->treeShapeIn(tree, 0));
        a.addPortal(an);
        n.addPortal(an);
        n.addPortal(nb);
        b.addPortal(nb);
        const RouteParameters p = f.parameters();
        ASSERT_LT(n.shape()->minExtent(), 2.0 * p.compensatedHalfWidth(0));
        ASSERT_EQ(an.sectionLines(p.compensatedHalfWidth(0)).size(), 1u);
        ASSERT_EQ(nb.sectionLines(p.compensatedHalfWidth(0)).size(), 1u);
        nb.sectionState(0).backtrackPortal = &startDoor;
        an.sectionState(0).backtrackPortal = &nb;
        destinationDoor.sectionState(0).backtrackPortal = &an;

        board::ItemSet rippedItems;
        const SearchHit hit{&destinationDoor, 0, std::nullopt};
        const std::unique_ptr<PathTracer> tracer =
            PathTracer::trace(&hit, p, &tree, rule, rippedItems, board::DiagnosticsLevel::BASIC);
        ASSERT_TRUE(tracer);
        ASSERT_EQ(tracer->segments().size(), 1u);
        // Between the door cells the new trace takes the old one's place,
        // as far from both borders of the strip as it can.
        bool crossed = false;
        const std::vector<IntegerPoint>& corners = tracer->segments()[0].corners;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const IntegerPoint u = corners[i], v = corners[i + 1];
            if (std::max(u.x, v.x) < -10000 || std::min(u.x, v.x) > 10000) continue;
            crossed = true;
            EXPECT_NEAR(u.y, 8200, 2) << describe(tracer->segments());
            EXPECT_NEAR(v.y, 8200, 2) << describe(tracer->segments());
        }
        EXPECT_TRUE(crossed) << describe(tracer->segments());
    }
}

INSTANTIATE_TEST_SUITE_P(AngleRules, HandChainTrace,
                         ::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE),
                         [](const ::testing::TestParamInfo<AngleRule>& info) {
                             return std::string(board::name(info.param));
                         });

// ---- traces of searches on fixture boards

class PathTracerOnBoards : public ::testing::TestWithParam<AngleRule> {};

TEST_P(PathTracerOnBoards, StraightConnectionIsOneSegmentFromPadToPad) {
    PathFixture f(GetParam());
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    const testing::TracedPath t = testing::searchAndTrace(host, f, p);
    ASSERT_TRUE(t.tracer);
    const std::vector<PathSegment>& segments = t.tracer->segments();
    ASSERT_EQ(segments.size(), 1u) << describe(segments);
    EXPECT_EQ(segments[0].layer, 0);
    EXPECT_EQ(t.tracer->startLayer(), 0);
    EXPECT_EQ(t.tracer->destinationLayer(), 0);
    EXPECT_TRUE(testing::inPad(segments[0].corners.front(), {20000, 0}, PathFixture::PAD)) << describe(segments);
    EXPECT_TRUE(testing::inPad(segments[0].corners.back(), {-20000, 0}, PathFixture::PAD)) << describe(segments);
    expectLegsFollowTheRule(segments, GetParam());
    EXPECT_TRUE(t.ripped.empty());
    if (GetParam() == AngleRule::ANY_ANGLE) {
        // Nothing in the way: the funnel never closes, the target is the
        // only new corner.
        EXPECT_EQ(segments[0].corners.size(), 2u) << describe(segments);
    }
}

TEST_P(PathTracerOnBoards, DetourKeepsClearOfTheWall) {
    PathFixture f(GetParam());
    f.wall(0, -30000, 30000);
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    const testing::TracedPath t = testing::searchAndTrace(host, f, p);
    ASSERT_TRUE(t.tracer);
    const std::vector<PathSegment>& segments = t.tracer->segments();
    ASSERT_EQ(segments.size(), 1u) << describe(segments);
    expectLegsFollowTheRule(segments, GetParam());
    const double needed = PathFixture::HALF_WIDTH + PathFixture::CLEARANCE;
    const std::vector<IntegerPoint>& corners = segments[0].corners;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        EXPECT_GE(testing::segmentBoxDistance(corners[i], corners[i + 1], f.walls[0].box), needed - 1.0)
            << "leg " << i << '\n'
            << describe(segments);
}

TEST_P(PathTracerOnBoards, ViaSplitsThePathIntoLayers) {
    PathFixture f(GetParam(), true);
    f.wall(0);
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    const testing::TracedPath t = testing::searchAndTrace(host, f, p);
    ASSERT_TRUE(t.tracer);
    const std::vector<PathSegment>& segments = t.tracer->segments();
    ASSERT_EQ(segments.size(), 3u) << describe(segments);
    EXPECT_EQ(segments[0].layer, 0);
    EXPECT_EQ(segments[1].layer, 1);
    EXPECT_EQ(segments[2].layer, 0);
    expectSegmentsJoin(segments);
    expectLegsFollowTheRule(segments, GetParam());
    // The layer-0 parts stay on their side of the wall.
    for (const PathSegment& s : {segments[0], segments[2]})
        for (std::size_t i = 0; i + 1 < s.corners.size(); ++i)
            EXPECT_GE(testing::segmentBoxDistance(s.corners[i], s.corners[i + 1], f.walls[0].box),
                      PathFixture::HALF_WIDTH + PathFixture::CLEARANCE - 1.0)
                << describe(segments);
}

// A surface pin joins its net's plane on the other layer: the via that
// lands on the plane is the joint; no trace runs on across the plane.
TEST_P(PathTracerOnBoards, ViaOntoADestinationPlaneEndsThePath) {
    PathFixture f(GetParam(), true);
    f.b.copperArea(AxisBox(-60000, -60000, 60000, 60000), 1, {1}, false);
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    board::ItemSet plane;
    for (const auto& area : f.b->copperAreas()) plane.insert(area);
    const testing::TracedPath t = testing::searchAndTrace(host, f, p, plane);
    ASSERT_TRUE(t.tracer);
    const std::vector<PathSegment>& segments = t.tracer->segments();
    ASSERT_EQ(segments.size(), 2u) << describe(segments);
    EXPECT_EQ(segments[0].layer, 1);
    EXPECT_EQ(segments[0].corners.size(), 1u) << describe(segments);
    EXPECT_EQ(segments[1].layer, 0);
    expectSegmentsJoin(segments);
    EXPECT_TRUE(segments[1].corners.back() == IntegerPoint(-20000, 0)) << describe(segments);
}

TEST_P(PathTracerOnBoards, RippedItemsAreTheObstaclesPassed) {
    PathFixture f(GetParam());
    f.wall(0, -100000, -3900);
    f.wall(0, 3900, 100000);
    f.wall(1);
    const board::PathTracePtr blocker = f.b.trace({{0, -3400}, {0, 3400}}, 0, 300, {2});
    const board::PathTracePtr bystander = f.b.trace({{0, 60000}, {10000, 60000}}, 0, 300, {2});
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    p.setRipupAllowed(true);
    p.setRipupCost(100);
    const testing::TracedPath t = testing::searchAndTrace(host, f, p);
    ASSERT_TRUE(t.tracer);
    EXPECT_EQ(t.ripped.count(blocker), 1u);
    EXPECT_EQ(t.ripped.count(bystander), 0u);
    ASSERT_EQ(t.tracer->segments().size(), 1u);
    expectLegsFollowTheRule(t.tracer->segments(), GetParam());
}

TEST_P(PathTracerOnBoards, FanoutStartsWithTheSiteItself) {
    PathFixture f(GetParam(), true);
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    p.setFanoutMode(true);
    const testing::TracedPath t = testing::searchAndTrace(host, f, p, {});
    ASSERT_TRUE(t.tracer);
    EXPECT_FALSE(t.tracer->destinationItem());
    const std::vector<PathSegment>& segments = t.tracer->segments();
    ASSERT_EQ(segments.size(), 2u) << describe(segments);
    ASSERT_EQ(segments[0].corners.size(), 1u);
    EXPECT_EQ(segments[0].layer, t.tracer->destinationLayer());
    EXPECT_NE(segments[0].layer, segments[1].layer);
    EXPECT_EQ(segments[1].layer, 0);
    expectSegmentsJoin(segments);
    EXPECT_TRUE(testing::inPad(segments[1].corners.back(), {-20000, 0}, PathFixture::PAD)) << describe(segments);
    expectLegsFollowTheRule(segments, GetParam());
}

TEST_P(PathTracerOnBoards, DrawsThePathAfterTheCellsAreGone) {
    PathFixture f(GetParam(), true);
    f.wall(0);
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    testing::TracedPath t = testing::searchAndTrace(host, f, p);
    ASSERT_TRUE(t.tracer);
    // The arena goes before the path is drawn.
    host.resetCells();
    board::RouterBoard& board = f.b.board();
    const board::DrawingContext context(board.getBoardBox(), board::PanelSize{800, 800}, board.layers(),
                                        board::Locale());
    board::RecordingGraphics graphics(board::ScreenRectangle{0, 0, 800, 800});
    t.tracer->draw(&graphics, context);
    EXPECT_FALSE(graphics.calls().empty());
    t.tracer->draw(nullptr, context);
}

TEST_P(PathTracerOnBoards, SameSearchSameCorners) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        PathFixture f(GetParam(), true);
        f.wall(0, -30000, 30000);
        f.b.trace({{-10000, -50000}, {-10000, 50000}}, 1, 200, {2});
        SearchTestHost host(f.b.board(), 1, 1);
        const RouteParameters p = f.parameters();
        const testing::TracedPath t = testing::searchAndTrace(host, f, p);
        ASSERT_TRUE(t.tracer);
        const std::string corners = describe(t.tracer->segments());
        if (run == 0) first = corners;
        else EXPECT_EQ(corners, first);
    }
}

// Many narrow passages: some portals are too short for the clearance
// circles of a free-angle bend; the trace must still reach the start.
// clearance 0: the builder's default.
void crossDenseField(AngleRule rule, int clearance) {
    constexpr std::int32_t half = 40000;
    const IntegerPoint from(-half + 1500, -half + 1500), to(half - 1500, half - 1500);
    board::testing::BoardBuilder builder;
    builder.angleRule(rule).layers(1).nets(2).box(AxisBox(-half, -half, half, half));
    if (clearance > 0) builder.clearance(clearance);
    board::testing::TestBoard b = builder.build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(100);
    std::vector<AxisBox> boxes;
    for (const AxisBox& box : testing::scatterBoxes(7, 400, half, 300, 2500, 600)) {
        if (box.overlaps(AxisBox(from.x - 1500, from.y - 1500, from.x + 1500, from.y + 1500))) continue;
        if (box.overlaps(AxisBox(to.x - 1500, to.y - 1500, to.x + 1500, to.y + 1500))) continue;
        b.keepout(box, 0);
        boxes.push_back(box);
    }
    const board::ComponentPinPtr start = b.pin(from, 300, {1});
    const board::ComponentPinPtr destination = b.pin(to, 300, {1});
    geometry::DiagnosticsCapture quiet;
    std::vector<PathSegment> segments;
    ASSERT_NO_FATAL_FAILURE(searchAndTrace(b.board(), start, destination, rule, segments));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].corners.front() == to) << describe(segments);
    EXPECT_TRUE(segments[0].corners.back() == from) << describe(segments);
    expectLegsFollowTheRule(segments, rule);
    // The corners keep the trace off the keepouts; the exact clearance is
    // the insertion's business (it bends round what is too close).
    const std::vector<IntegerPoint>& c = segments[0].corners;
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        for (const AxisBox& box : boxes)
            ASSERT_GT(testing::segmentBoxDistance(c[i], c[i + 1], box), 0.0)
                << "leg " << i << " box " << box.lowerLeft().toString() << box.upperRight().toString() << '\n'
                << describe(segments);
}

TEST_P(PathTracerOnBoards, CrossesADenseFieldToThePinCentres) {
    for (const int clearance : {0, 100}) {
        SCOPED_TRACE("clearance " + std::to_string(clearance));
        crossDenseField(GetParam(), clearance);
    }
}

// Large pads reached through channels that meet them off their centres
// (keepouts cover the rest of their sides): the board joins a trace to a
// pin only at the pin's centre, so both ends of the path must be the
// centres, joined to the doors by stubs on the pads.
TEST_P(PathTracerOnBoards, EndsAtThePinCentresWhenTheDoorsMissThem) {
    const AngleRule rule = GetParam();
    board::testing::TestBoard b =
        board::testing::BoardBuilder().angleRule(rule).layers(1).clearance(200).nets(2).build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
    constexpr int PAD = 3000;
    const IntegerPoint leftCentre(-20000, 0), rightCentre(20000, 0);
    const board::ComponentPinPtr left = b.pin(leftCentre, PAD, {1});
    const board::ComponentPinPtr right = b.pin(rightCentre, PAD, {1});
    // Each pad is boxed in but for a gap at its upper edge.
    for (const int x : {-20000, 20000}) {
        b.keepout(AxisBox(x - 6000, -6000, x + 6000, -4000), 0);
        b.keepout(AxisBox(x - 6000, -6000, x - 4000, 6000), 0);
        b.keepout(AxisBox(x + 4000, -6000, x + 6000, 6000), 0);
        b.keepout(AxisBox(x - 6000, 4000, x - 1500, 6000), 0);
        b.keepout(AxisBox(x - 500, 4000, x + 6000, 6000), 0);
    }
    std::vector<PathSegment> segments;
    ASSERT_NO_FATAL_FAILURE(searchAndTrace(b.board(), left, right, rule, segments));
    ASSERT_EQ(segments.size(), 1u) << describe(segments);
    EXPECT_TRUE(segments[0].corners.front() == rightCentre) << describe(segments);
    EXPECT_TRUE(segments[0].corners.back() == leftCentre) << describe(segments);
    expectLegsFollowTheRule(segments, rule);
}

// A row of five fine-pitch pads (300 x 1475 um at 0.5 mm pitch, the middle
// one of net 1) and a 400 um trace of net 1 from a pin up and to the right
// of the row: the trace is wider than the pad and the gaps beside it, so
// only its narrowed end gets in, along the pad's middle.
struct FinePitchRow {
    static constexpr int HALF_LENGTH = 7375;
    static constexpr int HALF_PAD = 1500;
    static constexpr int PITCH = 5000;
    static constexpr int CLEARANCE = 1501;
    static constexpr int HALF_WIDTH = 2000;

    board::testing::TestBoard b;
    board::ComponentPinPtr middle;
    board::ComponentPinPtr far;
    std::vector<board::ComponentPinPtr> rowPins;

    // padShape: the pad's outline before the turn (a box of the sizes above
    // when null).
    explicit FinePitchRow(AngleRule rule, double rotation = 0.0, geometry::ConvexOutlinePtr padShape = nullptr,
                          int halfWidth = HALF_WIDTH)
        : b(board::testing::BoardBuilder()
                .angleRule(rule)
                .layers(1)
                .clearance(CLEARANCE)
                .nets(2)
                .box(AxisBox(-200000, -200000, 200000, 200000))
                .build()) {
        b->rules().defaultNetClass()->setHalfWidthAllLayers(halfWidth);
        if (!padShape) padShape = std::make_shared<const AxisBox>(-HALF_LENGTH, -HALF_PAD, HALF_LENGTH, HALF_PAD);
        std::vector<geometry::ConvexOutlinePtr> shapes{std::move(padShape)};
        const designfile::PadstackPtr pad = b->library().padstacks()->add("fine", std::move(shapes), false, false);
        std::vector<designfile::PackagePin> pins;
        for (int i = -2; i <= 2; ++i)
            pins.emplace_back("p" + std::to_string(i + 3), pad->number(), geometry::IntegerVector(0, i * PITCH), 0.0);
        const auto package = std::make_shared<const designfile::Package>(
            "row", 1, std::move(pins), std::nullopt, std::vector<designfile::PackageOutline>{},
            std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{}, true,
            b->library().padstacks());
        const auto row = b->components().add("U1", IntegerPoint(0, 0), rotation, true, package, package, false);
        const int one = 1, two = 2;
        for (int i = 0; i < 5; ++i) {
            const board::ComponentPinPtr pin =
                b->createPin(row->no(), i, {i == 2 ? &one : &two, 1}, 1, board::LockLevel::NOT_LOCKED);
            if (i == 2) middle = pin;
            rowPins.push_back(pin);
        }
        far = b.pin({90000, 30000}, 3000, {1});
    }

    // The least distance of the path's legs from the pads beside the middle.
    double leastDistanceToPadsBeside(const std::vector<PathSegment>& segments) const {
        double least = std::numeric_limits<double>::infinity();
        for (const PathSegment& s : segments)
            for (std::size_t i = 0; i + 1 < s.corners.size(); ++i)
                for (int k : {-2, -1, 1, 2})
                    least = std::min(least, testing::segmentBoxDistance(
                                                s.corners[i], s.corners[i + 1],
                                                AxisBox(-HALF_LENGTH, k * PITCH - HALF_PAD, HALF_LENGTH,
                                                        k * PITCH + HALF_PAD)));
        return least;
    }

    // The least distance of the path's legs from the copper of the pads
    // beside the middle, sampled along every leg (for turned pads, whose
    // shapes are no boxes).
    double sampledDistanceToPadsBeside(const std::vector<PathSegment>& segments) const {
        double least = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 5; ++k) {
            if (k == 2) continue;
            const geometry::ConvexOutlinePtr beside = rowPins[static_cast<std::size_t>(k)]->shapeOnBoardLayer(0);
            for (const PathSegment& s : segments) {
                for (std::size_t i = 0; i + 1 < s.corners.size(); ++i) {
                    const RealPoint a(s.corners[i]), bEnd(s.corners[i + 1]);
                    const int samples = std::max(1, static_cast<int>(a.distance(bEnd) / 20.0));
                    for (int t = 0; t <= samples; ++t) {
                        const double f = static_cast<double>(t) / samples;
                        least = std::min(least, beside->distance(RealPoint(a.x + (bEnd.x - a.x) * f,
                                                                           a.y + (bEnd.y - a.y) * f)));
                    }
                }
            }
        }
        return least;
    }

    // Traces the path the search found from startPin's door in startCell
    // through the two cells' overlap to destinationPin's door in
    // destinationCell; no segments where the tracer gives up. The board's
    // default tree unless another is given.
    std::vector<PathSegment> trace(const RouteParameters& p, AngleRule rule, MaximalCell& startCell,
                                   const board::ComponentPinPtr& startPin, MaximalCell& destinationCell,
                                   const board::ComponentPinPtr& destinationPin,
                                   board::ItemSearchTree* searchTree = nullptr) {
        board::ItemSearchTree& tree = searchTree ? *searchTree : b->searchTrees().defaultTree();
        CellPortal overlap(destinationCell, startCell);
        ItemPortal destinationDoor(destinationPin, 0, &destinationCell, destinationPin->treeShapeIn(tree, 0));
        ItemPortal startDoor(startPin, 0, &startCell, startPin->treeShapeIn(tree, 0));
        destinationCell.addPortal(overlap);
        startCell.addPortal(overlap);
        overlap.sectionLines(p.compensatedHalfWidth(0));
        overlap.sectionState(0).backtrackPortal = &startDoor;
        destinationDoor.sectionState(0).backtrackPortal = &overlap;

        board::ItemSet ripped;
        const SearchHit hit{&destinationDoor, 0, std::nullopt};
        const std::unique_ptr<PathTracer> tracer =
            PathTracer::trace(&hit, p, &tree, rule, ripped, board::DiagnosticsLevel::BASIC);
        EXPECT_TRUE(tracer);
        return tracer ? tracer->segments() : std::vector<PathSegment>{};
    }
};

// The door cell of the row's middle pin is the strip between the pads
// beside it, too narrow for the trace; the path comes from the far pin
// through a cell above the strip, which overlaps the strip's upper half
// right of the row. From there the last leg must run along the strip's
// middle, not along its upper half into the gap above the pad.
TEST(PathTracerPinRows, LastLegIntoAFinePitchPadRunsDownItsMiddle) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        SCOPED_TRACE(std::string(board::name(rule)));
        FinePitchRow row(rule);
        const RouteParameters p(row.b.board(), 1, RouteSettings::forBoard(row.b.board()));
        const int border = FinePitchRow::PITCH - FinePitchRow::HALF_PAD - FinePitchRow::CLEARANCE / 2;
        MaximalCell strip(std::make_shared<const AxisBox>(-30000, -border, 150000, border), 0, 1);
        MaximalCell above(std::make_shared<const AxisBox>(8000, 0, 150000, 40000), 0, 2);
        ASSERT_LT(strip.shape()->minExtent(), 2.0 * p.compensatedHalfWidth(0));
        const std::vector<PathSegment> segments = row.trace(p, rule, strip, row.middle, above, row.far);
        ASSERT_EQ(segments.size(), 1u) << describe(segments);
        EXPECT_TRUE(segments[0].corners.back() == IntegerPoint(0, 0)) << describe(segments);
        expectLegsFollowTheRule(segments, rule);
        // Even narrowed to fit the pad, a leg off the middle comes too near
        // the pad beside.
        const int narrowed = row.middle->exitAllowance(0);
        EXPECT_GE(row.leastDistanceToPadsBeside(segments), narrowed + FinePitchRow::CLEARANCE - 1.0)
            << describe(segments);
    }
}

// The other way round: the path starts at the row's middle pin, whose door
// cell lies before the pad's outer end, narrower than the trace and off
// the pad's middle; it reaches the far pin through a cell that overlaps the
// door cell's upper part. The stub from the pin's centre to the door, the
// only part narrowed on the way in, must run down the pad's middle.
TEST(PathTracerPinRows, PathLeavesAFinePitchPadDownItsMiddle) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        SCOPED_TRACE(std::string(board::name(rule)));
        FinePitchRow row(rule);
        board::ItemSearchTree& tree = row.b->searchTrees().defaultTree();
        const RouteParameters p(row.b.board(), 1, RouteSettings::forBoard(row.b.board()));
        // The door cell begins where the pad grown by the clearance ends.
        const int end = row.middle->treeShapeIn(tree, 0)->boundingBox().upperRight().x;
        MaximalCell door(std::make_shared<const AxisBox>(end, -200, 60000, 2749), 0, 1);
        MaximalCell above(std::make_shared<const AxisBox>(end, 0, 150000, 40000), 0, 2);
        ASSERT_LT(door.shape()->minExtent(), 2.0 * p.compensatedHalfWidth(0));
        const std::vector<PathSegment> segments = row.trace(p, rule, above, row.far, door, row.middle);
        ASSERT_EQ(segments.size(), 1u) << describe(segments);
        EXPECT_TRUE(segments[0].corners.front() == IntegerPoint(0, 0)) << describe(segments);
        expectLegsFollowTheRule(segments, rule);
        const int narrowed = row.middle->exitAllowance(0);
        EXPECT_GE(row.leastDistanceToPadsBeside(segments), narrowed + FinePitchRow::CLEARANCE - 1.0)
            << describe(segments);
    }
}

// The row turned by 45 degrees, searched for real: no leg by the 45- or
// 90-degree rule leaves the middle pad's centre without crossing the pads
// beside, so the path's end there must touch the pad's copper (the board
// joins a trace end touching the pad to it). The door into the pad lies on
// its grown shape, off the copper at the pad's tip.
TEST(PathTracerPinRows, PathIntoATurnedFinePitchPadEndsOnItsCopper) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        for (const bool intoRow : {true, false}) {
            SCOPED_TRACE(std::string(board::name(rule)) + (intoRow ? " into the row" : " out of the row"));
            FinePitchRow row(rule, 45.0);
            const board::ComponentPinPtr& from = intoRow ? row.far : row.middle;
            const board::ComponentPinPtr& to = intoRow ? row.middle : row.far;
            std::vector<PathSegment> segments;
            ASSERT_NO_FATAL_FAILURE(searchAndTrace(row.b.board(), from, to, rule, segments));
            ASSERT_EQ(segments.size(), 1u) << describe(segments);
            expectLegsFollowTheRule(segments, rule);
            const IntegerPoint end = intoRow ? segments[0].corners.front() : segments[0].corners.back();
            const geometry::ConvexOutlinePtr pad = row.middle->shapeOnBoardLayer(0);
            // Even narrowed to fit the pad, the trace's end touches it, and
            // sampled along every leg it keeps the clearance to the pads
            // beside (two units of slack for the sampling and rounding).
            const double halfWidth = row.middle->exitAllowance(0);
            EXPECT_LT(pad->distance(RealPoint(end)), halfWidth) << end.toString() << '\n' << describe(segments);
            EXPECT_GE(row.sampledDistanceToPadsBeside(segments), halfWidth + FinePitchRow::CLEARANCE - 2.0)
                << describe(segments);
        }
    }
}

// The same row with rounded pads, as a design file gives them (a polygon
// with short edges at each rounded corner), and a trace narrower than the
// pad; a door cell abuts the middle pad's grown box from below, up to the
// box of the pad beside. Along the door the pad grown by the trace reaches,
// at a corner of the polygon, a few units farther than an end that touches
// the copper: the end there missed the pad, a stub joined it to the centre,
// and the stub ran across the pads beside. The end must touch, off the
// centre, and keep clear of the pads beside (the pad's border nearest the
// door lies too near the pad beside).
TEST(PathTracerPinRows, EndAtARoundedTurnedPadTouchesItsCopper) {
    constexpr AngleRule rule = AngleRule::ORTHOGONAL_90;
    constexpr int HALF_WIDTH = 750;
    std::vector<geometry::Point> corners;
    for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{
             {-7378, 750}, {-7321, 1038}, {-7157, 1282}, {-6913, 1446}, {-6625, 1503}, {6625, 1503},
             {6913, 1446}, {7157, 1282}, {7321, 1038}, {7378, 750}, {7378, -750}, {7321, -1038},
             {7157, -1282}, {6913, -1446}, {6625, -1503}, {-6625, -1503}, {-6913, -1446}, {-7157, -1282},
             {-7321, -1038}, {-7378, -750}})
        corners.insert(corners.begin(), geometry::Point(IntegerPoint(x, y)));
    FinePitchRow row(rule, 45.0, geometry::ConvexPolygonShape::fromCorners(corners), HALF_WIDTH);
    // The router's tree, where the pads' boxes are grown for the clearance.
    board::ItemSearchTree& tree = row.b->searchTrees().treeFor(1);
    const RouteParameters p(row.b.board(), 1, RouteSettings::forBoard(row.b.board()));
    const AxisBox box = row.middle->treeShapeIn(tree, 0)->boundingBox();
    // The door ends where the grown box of the pad beside below begins.
    int doorEnd = std::numeric_limits<int>::max();
    for (const int k : {1, 3}) {
        const AxisBox beside = row.rowPins[static_cast<std::size_t>(k)]->treeShapeIn(tree, 0)->boundingBox();
        if (beside.lowerLeft().y < box.lowerLeft().y) doorEnd = beside.lowerLeft().x;
    }
    ASSERT_LT(doorEnd, 0);
    const IntegerPoint low = box.lowerLeft();
    MaximalCell door(std::make_shared<const AxisBox>(low.x - 20000, low.y - 30000, doorEnd, low.y), 0, 1);
    MaximalCell beyond(std::make_shared<const AxisBox>(-150000, -150000, low.x - 10000, low.y), 0, 2);
    const board::ComponentPinPtr far = row.b.pin({-90000, -60000}, 3000, {1});
    const std::vector<PathSegment> segments = row.trace(p, rule, beyond, far, door, row.middle, &tree);
    ASSERT_EQ(segments.size(), 1u) << describe(segments);
    expectLegsFollowTheRule(segments, rule);
    const IntegerPoint end = segments[0].corners.front();
    EXPECT_FALSE(end == row.middle->getCentre()) << describe(segments);
    EXPECT_TRUE(row.middle->touchesTraceEnd(geometry::Point(end), 0, HALF_WIDTH))
        << end.toString() << " lies " << row.middle->shapeOnBoardLayer(0)->distance(RealPoint(end))
        << " from the pad\n"
        << describe(segments);
    EXPECT_GE(row.sampledDistanceToPadsBeside(segments), HALF_WIDTH + FinePitchRow::CLEARANCE - 2.0)
        << describe(segments);
}

INSTANTIATE_TEST_SUITE_P(AngleRules, PathTracerOnBoards,
                         ::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE),
                         [](const ::testing::TestParamInfo<AngleRule>& info) {
                             return std::string(board::name(info.param));
                         });

} // namespace
} // namespace marrowick::routing
