/*
 * Puts paths into small boards and checks the items that result: legs that follow the angle rule,
 * distance to the keepouts, vias at the layer changes and pins that end up joined. Some tests run
 * the whole chain of search, trace, reset of the host's cells and insertion; others call
 * insertTraceSegment, insertVia or insertNeckDown directly on a PathInserter, which keeps its
 * first and last corner between calls. The results are read back from the board as integer corners
 * and measured with the fixture's own geometry, so a fault in the router's shapes can't hide
 * itself in the check.
 */
#include "router/routing/PathInserter.h"

#include "router/routing/tests/ObstacleField.h"
#include "router/routing/tests/PathFixture.h"
#include "router/board/RuleBook.h"
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Point.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using geometry::IntegerPoint;
using testing::PathFixture;
using testing::SearchTestHost;

// The half width isn't copied, so a check that depends on it has to read the PathTrace itself, as
// NeckDownReachesANarrowPin does.
struct BoardTrace {
    std::vector<IntegerPoint> corners;
    int layer;
};

// The traces of the net as integer corner lists; a corner off the grid
// fails the test.
std::vector<BoardTrace> tracesOf(const board::RouterBoard& board, int net) {
    std::vector<BoardTrace> result;
    for (const board::BoardItemPtr& item : board.allItems()) {
        // This filter is also what makes the unchecked cast to PathTrace below valid.
        if (!item->isTrace() || !item->containsNet(net)) continue;
        const auto& trace = static_cast<const board::PathTrace&>(*item);
        BoardTrace t{{}, trace.getLayer()};
        const geometry::LineChain& chain = *trace.getPolyline();
        for (int i = 0; i < chain.cornerCount(); ++i) {
            const geometry::Point c = chain.corner(i);
            // EXPECT and not ASSERT, because a fatal assertion can't return from a function with a
            // result. An off-grid corner is reported and left out, so the legs measured afterwards
            // bridge over it.
            EXPECT_TRUE(c.isInteger()) << "corner " << i << " of a trace is off the grid";
            if (c.isInteger()) t.corners.push_back(*c.asInteger());
        }
        result.push_back(std::move(t));
    }
    return result;
}

// The pointers share ownership with the board's items, so a via in the result stays alive even if
// the board drops it.
std::vector<std::shared_ptr<board::Via>> viasOf(const board::RouterBoard& board, int net) {
    std::vector<std::shared_ptr<board::Via>> result;
    for (const board::BoardItemPtr& item : board.allItems())
        if (item->isVia() && item->containsNet(net)) result.push_back(std::static_pointer_cast<board::Via>(item));
    return result;
}

std::string describe(const std::vector<BoardTrace>& traces) {
    std::ostringstream out;
    for (const BoardTrace& t : traces) {
        out << "layer " << t.layer << ':';
        for (IntegerPoint p : t.corners) out << " (" << p.x << ',' << p.y << ')';
        out << '\n';
    }
    return out.str();
}

// The independent check after an insertion: legs by the angle rule, clear
// of the walls, and the two pins joined through traces and vias of net 1.
void checkRoute(const PathFixture& f, AngleRule rule, int viaHalfSize = 400) {
    const std::vector<BoardTrace> traces = tracesOf(f.b.board(), 1);
    // A fatal failure here leaves checkRoute but not the calling test, which goes on with its next
    // line.
    ASSERT_FALSE(traces.empty());
    // 200 + 200 = 400 from the centre line to a wall; the comparison below allows one unit less,
    // so 399 still passes.
    const double needed = PathFixture::HALF_WIDTH + PathFixture::CLEARANCE;
    for (const BoardTrace& t : traces) {
        for (std::size_t i = 0; i + 1 < t.corners.size(); ++i) {
            const IntegerPoint a = t.corners[i], b = t.corners[i + 1];
            // ANY_ANGLE matches neither branch, so its legs are checked for distance alone.
            if (rule == AngleRule::ORTHOGONAL_90) {
                EXPECT_TRUE(testing::isOrthogonal(a, b)) << describe(traces);
            } else if (rule == AngleRule::DIAGONAL_45) {
                EXPECT_TRUE(testing::isOctilinear(a, b)) << describe(traces);
            }
            for (const PathFixture::Wall& w : f.walls) {
                // A keepout blocks just its own layer, so a leg on the other layer may run
                // straight across it.
                if (w.layer == t.layer) {
                    EXPECT_GE(testing::segmentBoxDistance(a, b, w.box), needed - 1.0) << describe(traces);
                }
            }
        }
    }

    // Union-find over the pins (0, 1), the vias and the traces.
    const auto vias = viasOf(f.b.board(), 1);
    // Nodes are numbered pins first, then vias, then traces: with two vias and three traces, n is
    // 7, the vias are 2 and 3 and the traces 4 to 6.
    const std::size_t n = 2 + vias.size() + traces.size();
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // Each step hangs a node on its grandparent, which shortens the chain while it is walked.
    auto find = [&](std::size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    // Joining two nodes of one set just sets a root's parent to itself, so repeated contacts do no
    // harm.
    auto join = [&](std::size_t a, std::size_t b) { parent[find(a)] = find(b); };
    const IntegerPoint pins[2] = {f.left->getCentre(), f.right->getCentre()};
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const BoardTrace& t = traces[i];
        const std::size_t ti = 2 + vias.size() + i;
        // Contacts are looked for at the two ends of a trace. A T-joint is still found, from the
        // side of the trace that ends there, because that end is compared with every leg of the
        // others.
        for (const IntegerPoint end : {t.corners.front(), t.corners.back()}) {
            // The fixture's pins have their pads on layer 0, so a trace on layer 1 that ends
            // beneath a pin isn't joined to it.
            for (std::size_t p = 0; p < 2; ++p)
                if (t.layer == 0 && testing::inPad(end, pins[p], PathFixture::PAD)) join(ti, p);
            // No layer test is needed here, since the fixture's through via reaches both layers.
            for (std::size_t v = 0; v < vias.size(); ++v)
                if (testing::inPad(end, vias[v]->getCentre(), viaHalfSize)) join(ti, 2 + v);
            for (std::size_t j = 0; j < traces.size(); ++j) {
                // Traces on different layers must not join by position alone; their connection has
                // to come through a via node.
                if (j == i || traces[j].layer != t.layer) continue;
                const std::vector<IntegerPoint>& c = traces[j].corners;
                for (std::size_t k = 0; k + 1 < c.size(); ++k)
                    if (testing::pointSegmentDistance(end.x, end.y, c[k].x, c[k].y, c[k + 1].x, c[k + 1].y) <= 1.0)
                        join(ti, 2 + vias.size() + j);
            }
        }
    }
    EXPECT_EQ(find(0), find(1)) << "the pins are not connected\n" << describe(traces);
}

// Search, trace and insert from the left pin to the right pin.
std::unique_ptr<PathInserter> route(PathFixture& f, const RouteParameters& p,
                                    std::unique_ptr<PathTracer>* tracerOut = nullptr) {
    // The host belongs to this call, so both the search and the trace are over and its cells reset
    // before the caller looks at the board.
    SearchTestHost host(f.b.board(), 1, 1);
    testing::TracedPath t = testing::searchAndTrace(host, f, p);
    EXPECT_TRUE(t.tracer);
    // The expectation above doesn't stop a function that returns a value, so the null tracer has
    // to be handled separately.
    if (!t.tracer) return nullptr;
    // The cells of the finished search are reset before the insertion changes the board; the tests
    // that call insert themselves after a search keep the same order.
    host.resetCells();
    std::unique_ptr<PathInserter> inserter = PathInserter::insert(t.tracer.get(), f.b.board(), p);
    // insert was lent a raw pointer, so ownership can move out only after it has returned. Without
    // tracerOut the tracer ends here, and the inserter that is returned outlives it.
    if (tracerOut != nullptr) *tracerOut = std::move(t.tracer);
    return inserter;
}

// Each TEST_P on this class runs once for each angle rule listed in the instantiation below.
class PathInserterOnBoards : public ::testing::TestWithParam<AngleRule> {};

TEST_P(PathInserterOnBoards, StraightConnectionInsertsTracesWithoutVias) {
    // A via type is available, so finding no vias shows that none was used and not that none
    // existed.
    PathFixture f(GetParam(), true);
    const RouteParameters p = f.parameters();
    const std::unique_ptr<PathInserter> inserter = route(f, p);
    ASSERT_TRUE(inserter);
    EXPECT_TRUE(viasOf(f.b.board(), 1).empty());
    ASSERT_TRUE(inserter->firstCorner());
    // The path goes in from the destination back to the start, which is why the first corner lies
    // at the right pin and the last at the left.
    EXPECT_TRUE(testing::inPad(*inserter->firstCorner(), {20000, 0}, PathFixture::PAD));
    EXPECT_TRUE(testing::inPad(inserter->lastCorner(), {-20000, 0}, PathFixture::PAD));
    checkRoute(f, GetParam());
    // The board itself sees the two pins joined (contacts are exact: the
    // ends are the pin centres).
    EXPECT_TRUE(*inserter->firstCorner() == f.right->getCentre());
    EXPECT_TRUE(inserter->lastCorner() == f.left->getCentre());
    // A single group means that the board's own contact search reaches both pins, apart from the
    // geometry that checkRoute uses.
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST_P(PathInserterOnBoards, DetourAroundTheWall) {
    PathFixture f(GetParam());
    f.wall(0, -30000, 30000);
    const RouteParameters p = f.parameters();
    ASSERT_TRUE(route(f, p));
    checkRoute(f, GetParam());
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST_P(PathInserterOnBoards, LayerChangesGetVias) {
    PathFixture f(GetParam(), true);
    // With the default bounds the wall closes layer 0 between the pins, so the path has to cross
    // on layer 1.
    f.wall(0);
    const RouteParameters p = f.parameters();
    std::unique_ptr<PathTracer> tracer;
    ASSERT_TRUE(route(f, p, &tracer));
    // Layer 0, layer 1 and layer 0 again: three segments with two changes between them, hence the
    // two vias below.
    ASSERT_EQ(tracer->segments().size(), 3u);
    const auto vias = viasOf(f.b.board(), 1);
    ASSERT_EQ(vias.size(), 2u);
    for (const auto& via : vias) {
        const IntegerPoint c = via->getCentre();
        // Both ends of the middle segment are accepted for each via, so the test doesn't depend on
        // the order in which the board lists them.
        EXPECT_TRUE(c == tracer->segments()[1].corners.front() || c == tracer->segments()[1].corners.back())
            << c.toString();
    }
    checkRoute(f, GetParam());
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST_P(PathInserterOnBoards, DenseFieldKeepsTheClearance) {
    constexpr std::int32_t half = 40000;
    // Half the fixture's values, so a centre line must stay 200 from each box.
    constexpr int halfWidth = 100, clearance = 100;
    const IntegerPoint from(-half + 1500, -half + 1500), to(half - 1500, half - 1500);
    // One layer and no via type, so the route has to find its way between the boxes. The fixture
    // isn't used because size, width and clearance all differ.
    board::testing::TestBoard b = board::testing::BoardBuilder()
                                      .angleRule(GetParam())
                                      .layers(1)
                                      .nets(2)
                                      .clearance(clearance)
                                      .box(geometry::AxisBox(-half, -half, half, half))
                                      .build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(halfWidth);
    std::vector<geometry::AxisBox> boxes;
    for (const geometry::AxisBox& box : testing::scatterBoxes(7, 400, half, 300, 2500, 600)) {
        // Drops boxes that overlap a square of half size 1500 around either pin. With pads of half
        // size 300 this leaves at least 1200 free around each pin, so that a route can get out.
        if (box.overlaps(geometry::AxisBox(from.x - 1500, from.y - 1500, from.x + 1500, from.y + 1500))) continue;
        if (box.overlaps(geometry::AxisBox(to.x - 1500, to.y - 1500, to.x + 1500, to.y + 1500))) continue;
        b.keepout(box, 0);
        // Kept beside the keepout on the board, so that the distance check below runs against the
        // same boxes.
        boxes.push_back(box);
    }
    const board::ComponentPinPtr start = b.pin(from, 300, {1});
    const board::ComponentPinPtr destination = b.pin(to, 300, {1});
    SearchTestHost host(b.board(), 1, 1);
    const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create({start}, {destination}, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    board::ItemSet ripped;
    // Holds back the diagnostics of the trace and the insertion until the test ends; their number
    // isn't checked here.
    geometry::DiagnosticsCapture quiet;
    const std::unique_ptr<PathTracer> tracer =
        PathTracer::trace(&*hit, p, host.tree(), GetParam(), ripped, board::DiagnosticsLevel::BASIC);
    ASSERT_TRUE(tracer);
    // The search is destroyed before the cells it worked with are reset; the hit and the tracer
    // are separate objects and live on.
    search.reset();
    host.resetCells();
    // Only remembered here and expected at the end, so the traces of a failed insertion still have
    // their angles and distances checked.
    const bool inserted = PathInserter::insert(tracer.get(), b.board(), p) != nullptr;
    // The traces keep their clearance and angles, and join the pins.
    const std::vector<BoardTrace> traces = tracesOf(b.board(), 1);
    for (const BoardTrace& t : traces) {
        for (std::size_t i = 0; i + 1 < t.corners.size(); ++i) {
            const IntegerPoint u = t.corners[i], v = t.corners[i + 1];
            if (GetParam() == AngleRule::ORTHOGONAL_90) {
                EXPECT_TRUE(testing::isOrthogonal(u, v)) << describe(traces);
            } else if (GetParam() == AngleRule::DIAGONAL_45) {
                EXPECT_TRUE(testing::isOctilinear(u, v)) << describe(traces);
            }
            // Fatal, unlike the angle checks, so the first leg that comes too close ends the test
            // instead of printing the full trace list for box after box.
            for (const geometry::AxisBox& box : boxes)
                ASSERT_GE(testing::segmentBoxDistance(u, v, box), halfWidth + clearance - 1.0)
                    << u.toString() << v.toString() << " box " << box.lowerLeft().toString()
                    << box.upperRight().toString() << '\n'
                    << describe(traces);
        }
    }
    EXPECT_TRUE(inserted);
    EXPECT_EQ(b->connectedGroupsOfNet(1).size(), 1u) << describe(traces);
}

INSTANTIATE_TEST_SUITE_P(AngleRules, PathInserterOnBoards,
                         ::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE),
                         [](const ::testing::TestParamInfo<AngleRule>& info) {
                             // The result becomes part of the test's name, so it has to be unique
                             // among the three rules and made of letters, digits or underscores.
                             return std::string(board::name(info.param));
                         });

TEST(PathInserter, FanoutPutsAViaAtTheSiteAndJoinsThePin) {
    PathFixture f(AngleRule::DIAGONAL_45, true);
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    // Must be set before the search, which reads the same parameters.
    p.setFanoutMode(true);
    // With an empty destination set the search has no item to reach; in fanout mode it ends at a
    // via site instead.
    testing::TracedPath t = testing::searchAndTrace(host, f, p, {});
    ASSERT_TRUE(t.tracer);
    host.resetCells();
    const std::unique_ptr<PathInserter> inserter = PathInserter::insert(t.tracer.get(), f.b.board(), p);
    ASSERT_TRUE(inserter);
    const auto vias = viasOf(f.b.board(), 1);
    ASSERT_EQ(vias.size(), 1u);
    // The path is stored from its far end, so the first corner of the first segment is the via
    // site and the path ends at the pin.
    EXPECT_TRUE(vias[0]->getCentre() == t.tracer->segments()[0].corners[0]);
    const std::vector<BoardTrace> traces = tracesOf(f.b.board(), 1);
    ASSERT_FALSE(traces.empty());
    bool joined = false;
    // The board may hold the trace in either direction, so both pairings of its ends with via and
    // pin are tried.
    for (const BoardTrace& b : traces)
        joined = joined || (testing::inPad(b.corners.front(), vias[0]->getCentre(), 400) &&
                            testing::inPad(b.corners.back(), f.left->getCentre(), PathFixture::PAD)) ||
                 (testing::inPad(b.corners.back(), vias[0]->getCentre(), 400) &&
                  testing::inPad(b.corners.front(), f.left->getCentre(), PathFixture::PAD));
    EXPECT_TRUE(joined) << describe(traces);
}

TEST(PathInserter, NoPathGivesNothing) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    // Counted beforehand because the pins are items too; a null tracer must leave the count as it
    // was.
    const std::size_t before = f.b->allItems().size();
    EXPECT_FALSE(PathInserter::insert(nullptr, f.b.board(), p));
    EXPECT_EQ(f.b->allItems().size(), before);
}

TEST(PathInserter, EqualLayersNeedNoVia) {
    PathFixture f(AngleRule::DIAGONAL_45, true);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    // Equal layers count as success with nothing placed. The fixture does have a via type, so the
    // empty list below isn't for want of one.
    EXPECT_TRUE(inserter.insertVia({0, 0}, 1, 1));
    EXPECT_TRUE(viasOf(f.b.board(), 1).empty());
}

TEST(PathInserter, ViaOfTheFirstFittingTypeGoesIn) {
    PathFixture f(AngleRule::DIAGONAL_45, true);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    // The layers are given from 1 to 0, yet the via must report 0 as its first and 1 as its last
    // layer.
    EXPECT_TRUE(inserter.insertVia({0, 5000}, 1, 0));
    const auto vias = viasOf(f.b.board(), 1);
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_TRUE(vias[0]->getCentre() == IntegerPoint(0, 5000));
    EXPECT_EQ(vias[0]->firstLayer(), 0);
    EXPECT_EQ(vias[0]->lastLayer(), 1);
}

TEST(PathInserter, LayerChangeWithoutViaTypeFailsWithADiagnostic) {
    struct Case {
        const char* name;
        board::DiagnosticsLevel level;
        // The number of diagnostics insertVia should give. The call fails at both levels; the
        // level decides whether it says so.
        std::size_t lines;
    };
    const Case cases[] = {
        {"warnings level prints", board::DiagnosticsLevel::WARNINGS, 1},
        {"basic level is quiet", board::DiagnosticsLevel::BASIC, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathFixture f(AngleRule::DIAGONAL_45, false, c.level);
        const RouteParameters p = f.parameters();
        PathInserter inserter(f.b.board(), p);
        // Started after the board and the inserter exist, so that just the output of insertVia is
        // counted.
        geometry::DiagnosticsCapture capture;
        EXPECT_FALSE(inserter.insertVia({0, 5000}, 0, 1));
        EXPECT_EQ(capture.count(), c.lines);
        EXPECT_TRUE(viasOf(f.b.board(), 1).empty());
    }
}

TEST(PathInserter, ViaOnAnObstacleThatCannotMoveFails) {
    // The warnings level is needed for the failure to show up in the count below.
    PathFixture f(AngleRule::DIAGONAL_45, true, board::DiagnosticsLevel::WARNINGS);
    f.wall(0);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    geometry::DiagnosticsCapture capture;
    // The point (0, 5000) lies inside the wall on layer 0. A through via needs room on both
    // layers, so a keepout on one of them is enough to refuse it.
    EXPECT_FALSE(inserter.insertVia({0, 5000}, 0, 1));
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_TRUE(viasOf(f.b.board(), 1).empty());
}

TEST(PathInserter, HopTooShortForItsTwoViasGoesInOnlyWithoutTheHop) {
    // Along layer 0, down to layer 1 and up again 800 further on: the
    // second via (pads 800 across, clearance 200) would overlap the first,
    // a via of its own net that the board does not push aside.
    const std::vector<PathSegment> path = {{{{-20000, 0}, {-400, 0}}, 0},
                                           {{{-400, 0}, {400, 0}}, 1},
                                           {{{400, 0}, {20000, 0}}, 0}};
    {
        // A board of its own in an inner scope, so the pieces laid here can't influence the second
        // half of the test.
        PathFixture f(AngleRule::DIAGONAL_45, true);
        const RouteParameters p = f.parameters();
        PathInserter inserter(f.b.board(), p);
        ASSERT_TRUE(inserter.insertTraceSegment(path[0]));
        ASSERT_TRUE(inserter.insertVia({-400, 0}, 0, 1));
        ASSERT_TRUE(inserter.insertTraceSegment(path[1]));
        // The centres are 800 apart, while two pads of half size 400 with 200 between them need
        // 1000.
        EXPECT_FALSE(inserter.insertVia({400, 0}, 1, 0));
    }
    PathFixture f(AngleRule::DIAGONAL_45, true);
    const RouteParameters p = f.parameters();
    // A copy, because dropCloseHops changes the segments in place.
    std::vector<PathSegment> withoutHop = path;
    // The limit is 2 * 400 + 200 = 1000. The hop is 800 long and falls below it, so it is removed
    // and the two layer 0 segments around it become one.
    ASSERT_TRUE(PathTracer::dropCloseHops(withoutHop, 0, 0, AngleRule::DIAGONAL_45, 2 * 400 + PathFixture::CLEARANCE));
    ASSERT_EQ(withoutHop.size(), 1u);
    EXPECT_EQ(withoutHop[0].layer, 0);
    PathInserter inserter(f.b.board(), p);
    EXPECT_TRUE(inserter.insertTraceSegment(withoutHop[0]));
    EXPECT_TRUE(viasOf(f.b.board(), 1).empty());
    EXPECT_EQ(tracesOf(f.b.board(), 1).size(), 1u);
}

// One corner has no leg to lay, so no item is added. The call still succeeds and sets the point
// from which a following segment goes on, while the first corner stays empty until something is
// laid.
TEST(PathInserter, OneCornerSegmentOnlyMovesTheLastCorner) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    const std::size_t before = f.b->allItems().size();
    EXPECT_TRUE(inserter.insertTraceSegment(PathSegment{{{1234, 567}}, 0}));
    EXPECT_TRUE(inserter.lastCorner() == IntegerPoint(1234, 567));
    EXPECT_FALSE(inserter.firstCorner());
    EXPECT_EQ(f.b->allItems().size(), before);
}

TEST(PathInserter, SegmentGoesInPieceByPiece) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    // Each leg is horizontal or at 45 degrees, such as (-10000, 0) to (-5000, 5000), and the outer
    // corners are the pin centres, so checkRoute can test both the angles and the connection.
    const PathSegment segment{{{-20000, 0}, {-10000, 0}, {-5000, 5000}, {5000, 5000}, {10000, 0}, {20000, 0}}, 0};
    ASSERT_TRUE(inserter.insertTraceSegment(segment));
    ASSERT_TRUE(inserter.firstCorner());
    EXPECT_TRUE(*inserter.firstCorner() == IntegerPoint(-20000, 0));
    EXPECT_TRUE(inserter.lastCorner() == IntegerPoint(20000, 0));
    checkRoute(f, AngleRule::DIAGONAL_45);
}

TEST(PathInserter, LooseStartOfThePathStays) {
    // Nothing at the segment's first corner: the path's end is joined only
    // after the insertion, so its pieces must all stay.
    PathFixture f(AngleRule::DIAGONAL_45);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    ASSERT_TRUE(inserter.insertTraceSegment(PathSegment{{{5000, 5000}, {0, 5000}, {-5000, 10000}}, 0}));
    // Summed along x, so it doesn't matter how the board splits or merges the pieces: the straight
    // leg from 5000 to 0 and the diagonal from 0 to -5000 give 5000 each. A lost piece would make
    // the sum smaller, a doubled one larger.
    long long length = 0;
    for (const BoardTrace& t : tracesOf(f.b.board(), 1))
        for (std::size_t i = 0; i + 1 < t.corners.size(); ++i)
            length += std::llabs(static_cast<long long>(t.corners[i + 1].x) - t.corners[i].x);
    EXPECT_EQ(length, 10000);
}

TEST(PathInserter, SegmentReportedInLeavesItsCopper) {
    // A piece laid again over one of its net left loose before: the board
    // may merge both away while the insertion still reaches the corner. A
    // piece inside a copper area of its net may go into the area instead.
    struct Case {
        const char* name;
        // Corners of a net 1 trace that is on the board before the insertion; empty for none.
        std::vector<IntegerPoint> before;
        std::optional<geometry::AxisBox> area;
        std::vector<IntegerPoint> corners;
        // The result expected from insertTraceSegment. The coverage check below applies to cases
        // that expect success.
        bool in;
    };
    const Case cases[] = {
        {"over a loose piece", {{0, 10000}, {3500, 13500}}, std::nullopt, {{0, 10000}, {3500, 13500}, {30000, 13500}}, true},
        {"on after a piece from a pin", {{-20000, 0}, {-15000, 0}}, std::nullopt, {{-15000, 0}, {-10000, 5000}, {0, 5000}}, true},
        {"on after a loose piece", {{0, 10000}, {5000, 10000}}, std::nullopt, {{5000, 10000}, {9000, 10000}}, true},
        {"inside an area of the net", {}, geometry::AxisBox(-5000, 5000, 40000, 30000), {{0, 10000}, {5000, 10000}, {10000, 15000}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathFixture f(AngleRule::DIAGONAL_45);
        if (!c.before.empty()) f.b.trace(c.before, 0, PathFixture::HALF_WIDTH, {1});
        if (c.area) f.b.copperArea(*c.area, 0, {1});
        const RouteParameters p = f.parameters();
        PathInserter inserter(f.b.board(), p);
        EXPECT_EQ(inserter.insertTraceSegment(PathSegment{c.corners, 0}), c.in);
        if (!c.in) continue;
        const std::vector<BoardTrace> traces = tracesOf(f.b.board(), 1);
        for (const IntegerPoint corner : c.corners) {
            // Corners strictly inside the area count as covered even if no trace is left there.
            bool covered = c.area && c.area->containsInside(corner);
            // Measured against whole legs and not corners: (5000, 10000) in the third case may
            // stop being a corner once the two straight pieces merge into one.
            for (const BoardTrace& t : traces)
                for (std::size_t k = 0; k + 1 < t.corners.size(); ++k)
                    covered = covered || testing::pointSegmentDistance(corner.x, corner.y, t.corners[k].x, t.corners[k].y,
                                                                       t.corners[k + 1].x, t.corners[k + 1].y) <= 1.0;
            EXPECT_TRUE(covered) << corner.toString() << '\n' << describe(traces);
        }
    }
}

TEST(PathInserter, SegmentThroughAWallFails) {
    PathFixture f(AngleRule::DIAGONAL_45);
    f.wall(0);
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    // A failed call may leave pieces on the board, so the loop below doesn't demand an empty net,
    // just that no leg touches the wall.
    EXPECT_FALSE(inserter.insertTraceSegment(PathSegment{{{-20000, 0}, {20000, 0}}, 0}));
    // Nothing of the trace crosses the wall.
    for (const BoardTrace& t : tracesOf(f.b.board(), 1))
        for (std::size_t i = 0; i + 1 < t.corners.size(); ++i)
            EXPECT_GT(testing::segmentBoxDistance(t.corners[i], t.corners[i + 1], f.walls[0].box), 0.0);
}

TEST(PathInserter, NeckDownGuards) {
    // A small pad (half size 150: neck half width 149 < trace half width
    // 200) at (0, 0) on layer 0.
    PathFixture f(AngleRule::DIAGONAL_45);
    // Kept in a variable because the cases below hold raw pointers, which must stay valid through
    // the loop.
    const board::ComponentPinPtr small = f.b.pin({0, 0}, 150, {1});
    const RouteParameters p = f.parameters();
    PathInserter inserter(f.b.board(), p);
    struct Case {
        const char* name;
        const board::ComponentPin* pin;
        int layer;
        IntegerPoint pinEnd, farEnd;
        // Empty when the neck-down is expected to be declined, otherwise the point it should
        // reach.
        std::optional<IntegerPoint> expected;
    };
    // All cases share one board and one inserter. The case that succeeds stands last, so the
    // declined ones are tried before its neck is laid.
    const Case cases[] = {
        // The large pins have a neck as wide as the trace: no neck-down.
        {"pad wide enough", f.left.get(), 0, {-20000, 0}, {-15000, 0}, std::nullopt},
        {"no pad on the layer", small.get(), 1, {0, 0}, {5000, 0}, std::nullopt},
        {"pin end far from the pin", small.get(), 0, {3000, 0}, {5000, 0}, std::nullopt},
        {"nothing in the way", small.get(), 0, {0, 0}, {5000, 0}, IntegerPoint(5000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<IntegerPoint> r = inserter.insertNeckDown(*c.pin, c.layer, c.pinEnd, c.farEnd);
        // Fatal, so that a mismatch stops the test before the values are compared.
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (r) {
            EXPECT_TRUE(*r == *c.expected) << r->toString();
        }
    }
}

TEST(PathInserter, NeckDownReachesANarrowPin) {
    // A small pad (neck half width 149) between two keepouts 760 apart:
    // room for the neck (149 + 200 clearance), none for the full trace
    // (200 + 200).
    PathFixture f(AngleRule::DIAGONAL_45);
    const board::ComponentPinPtr small = f.b.pin({0, 0}, 150, {1});
    // The edges at y = 380 and -380 allow a centre line at y = 0 to need at most 380: the neck's
    // 349 fits with 31 to spare, the full trace's 400 doesn't.
    f.b.keepout(geometry::AxisBox(-1000, 380, 1000, 3000), 0);
    f.b.keepout(geometry::AxisBox(-1000, -3000, 1000, -380), 0);
    const RouteParameters p = f.parameters();
    // A precondition of the test: with neck-down switched off, the full width would have no way
    // into the gap.
    ASSERT_TRUE(p.neckDown());
    PathInserter inserter(f.b.board(), p);
    // The pin is at the segment's end, so the wide trace starts in the open and has to narrow
    // before x = 1000.
    ASSERT_TRUE(inserter.insertTraceSegment(PathSegment{{{5000, 0}, {0, 0}}, 0}));
    // The trace reaches the pin's centre, narrow at its end.
    bool narrowAtPin = false;
    for (const board::BoardItemPtr& item : f.b->allItems()) {
        if (!item->isTrace() || !item->containsNet(1)) continue;
        const auto& trace = static_cast<const board::PathTrace&>(*item);
        // Either end may lie on the pin, since the direction in which the board holds the trace
        // isn't fixed.
        if (trace.getHalfWidth() < PathFixture::HALF_WIDTH &&
            (trace.firstCorner() == geometry::Point(IntegerPoint(0, 0)) ||
             trace.lastCorner() == geometry::Point(IntegerPoint(0, 0))))
            narrowAtPin = true;
        // Full-width pieces stay out of the gap.
        if (trace.getHalfWidth() == PathFixture::HALF_WIDTH) {
            const geometry::LineChain& chain = *trace.getPolyline();
            for (int i = 0; i < chain.cornerCount(); ++i)
                EXPECT_GE(chain.corner(i).toFloat().x, 1000.0 + 2 * PathFixture::HALF_WIDTH - 1.0);
        }
    }
    EXPECT_TRUE(narrowAtPin);
}

TEST(PathInserter, EndingOnAFreeTraceJoinsIt) {
    PathFixture f(AngleRule::DIAGONAL_45);
    // Stands across the straight line between the pins and touches neither, so the path can end on
    // it at a point between its ends.
    const board::PathTracePtr existing = f.b.trace({{10000, -10000}, {10000, 10000}}, 0, 200, {1});
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    // The right pin isn't a destination here; the trace alone is.
    testing::TracedPath t = testing::searchAndTrace(host, f, p, {existing});
    ASSERT_TRUE(t.tracer);
    EXPECT_EQ(t.tracer->destinationItem(), existing);
    host.resetCells();
    const std::unique_ptr<PathInserter> inserter = PathInserter::insert(t.tracer.get(), f.b.board(), p);
    ASSERT_TRUE(inserter);
    ASSERT_TRUE(inserter->firstCorner());
    // The first corner is the destination end of the path, so it must lie on the existing trace: x
    // = 10000 and y from -10000 to 10000.
    const IntegerPoint joint = *inserter->firstCorner();
    const std::vector<BoardTrace> traces = tracesOf(f.b.board(), 1);
    EXPECT_EQ(joint.x, 10000) << describe(traces);
    EXPECT_LE(std::abs(joint.y), 10000) << describe(traces);
    // The trace it ends on is still whole (perhaps split at the joint).
    long long covered = 0;
    // Adds up the vertical legs on x = 10000. A split at (10000, 0) gives 10000 + 10000, the same
    // 20000 as an unsplit trace, while a lost half would show.
    for (const BoardTrace& b : traces)
        for (std::size_t i = 0; i + 1 < b.corners.size(); ++i)
            if (b.corners[i].x == 10000 && b.corners[i + 1].x == 10000)
                covered += std::llabs(static_cast<long long>(b.corners[i + 1].y) - b.corners[i].y);
    EXPECT_EQ(covered, 20000) << describe(traces);
}

TEST(PathInserter, EndingOnATraceJoinsIt) {
    PathFixture f(AngleRule::DIAGONAL_45);
    // Net 1's far end is a trace from the right pin up to (20000, 20000);
    // the path is routed to the trace's free part.
    const board::PathTracePtr existing = f.b.trace({{20000, 0}, {20000, 20000}}, 0, 200, {1});
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    // The pin and its trace are both destinations, so the search may end on either. checkRoute
    // follows the contact from the trace into the right pad and accepts both outcomes.
    testing::TracedPath t = testing::searchAndTrace(host, f, p, {existing, f.right});
    ASSERT_TRUE(t.tracer);
    host.resetCells();
    ASSERT_TRUE(PathInserter::insert(t.tracer.get(), f.b.board(), p));
    checkRoute(f, AngleRule::DIAGONAL_45);
}

} // namespace
} // namespace marrowick::routing
