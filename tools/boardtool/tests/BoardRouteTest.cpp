#include "tools/boardtool/BoardRoute.h"

#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/ComponentTable.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignTextFile.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/BoardRouting.h"
#include "router/routing/ClosingPlaneReserve.h"
#include "router/routing/RoutingPassJob.h"
#include "router/routing/ConnectionOutcome.h"
#include "router/routing/RouteSettings.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/RoutingResultWriter.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/PolygonalShape.h"
#include "tools/boardtool/BoardRatsNest.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/tests/SegmentDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include <unistd.h>

namespace marrowick::tools {
namespace {

using geometry::RealPoint;

// A checker of its own, apart from the board's clearance and connection
// queries: copper as segments with half widths and pad outlines, distances
// computed here.
struct Copper {
    int layer = 0;
    int net = 0;
    int clearanceClass = 0;
    int owner = 0; // index of the board item
    // A trace segment when pad is null.
    RealPoint a, b;
    double halfWidth = 0.0;
    geometry::ConvexOutlinePtr pad;
    // A piece of a copper area: it joins its net's copper. An area that is
    // no obstacle is poured round the copper of other nets by the host, so
    // that nothing of another net comes too close to it.
    bool area = false;
    bool obstacle = true;
};

using testing::pointSegment;

double cross(RealPoint o, RealPoint p, RealPoint q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); }

double segmentSegment(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0;
    return std::min({pointSegment(a, c, d), pointSegment(b, c, d), pointSegment(c, a, b), pointSegment(d, a, b)});
}

// The distance of a convex outline to a segment: convex along the segment.
double padSegment(const geometry::ConvexOutline& pad, RealPoint a, RealPoint b);

// The distance from the border of one outline to another: its edges (the
// centre less the radius for a circle) against the other outline.
double borderTo(const geometry::ConvexOutline& from, const geometry::ConvexOutline& to) {
    if (const auto* circle = dynamic_cast<const geometry::Circle*>(&from))
        return to.distance(RealPoint(circle->centre())) - circle->radius();
    const auto& polygon = dynamic_cast<const geometry::PolygonalShape&>(from);
    const std::vector<RealPoint> corners = polygon.floatCorners();
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < corners.size(); ++i)
        best = std::min(best, padSegment(to, corners[i], corners[(i + 1) % corners.size()]));
    return best;
}

double padPad(const geometry::ConvexOutline& p, const geometry::ConvexOutline& q) {
    if (p.overlaps(q)) return 0.0;
    return std::min(borderTo(p, q), borderTo(q, p));
}

double padSegment(const geometry::ConvexOutline& pad, RealPoint a, RealPoint b) {
    double lo = 0.0, hi = 1.0;
    const auto at = [&](double t) { return pad.distance(RealPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))); };
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    return std::min({at(0.0), at(1.0), at((lo + hi) / 2)});
}

std::vector<Copper> collectCopper(const board::RouterBoard& board, int& itemCount) {
    std::vector<Copper> copper;
    int owner = 0;
    for (const auto& trace : board.allTraces()) {
        const auto path = std::dynamic_pointer_cast<board::PathTrace>(trace);
        if (!path || trace->netCount() == 0) continue;
        const auto& corners = path->getPolyline()->floatCorners();
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            copper.push_back({trace->getLayer(), trace->nets()[0], trace->getClearanceClass(), owner, corners[i],
                              corners[i + 1], static_cast<double>(trace->getHalfWidth()), nullptr});
        ++owner;
    }
    std::vector<std::shared_ptr<board::DrilledItem>> drilled;
    for (const auto& pin : board.allPins()) drilled.push_back(pin);
    for (const auto& via : board.allVias()) drilled.push_back(via);
    for (const auto& item : drilled) {
        if (item->netCount() == 0) continue;
        for (int layer = item->firstLayer(); layer <= item->lastLayer(); ++layer) {
            geometry::ConvexOutlinePtr shape = item->shapeOnLayer(layer - item->firstLayer());
            if (shape)
                copper.push_back({layer, item->nets()[0], item->getClearanceClass(), owner, {}, {}, 0.0, shape});
        }
        ++owner;
    }
    // Copper areas as their convex pieces, joined like pads.
    for (const auto& item : board.allItems()) {
        if (!item->isCopperArea() || item->netCount() == 0) continue;
        const auto& area = static_cast<const board::CopperArea&>(*item);
        for (const auto& piece : area.convexPieces())
            copper.push_back({area.getLayer(), item->nets()[0], item->getClearanceClass(), owner, {}, {}, 0.0, piece,
                              true, area.isObstacle()});
        ++owner;
    }
    itemCount = owner;
    return copper;
}

double distanceBetween(const Copper& p, const Copper& q) {
    if (!p.pad && !q.pad) return segmentSegment(p.a, p.b, q.a, q.b) - p.halfWidth - q.halfWidth;
    if (p.pad && !q.pad) return padSegment(*p.pad, q.a, q.b) - q.halfWidth;
    if (!p.pad && q.pad) return padSegment(*q.pad, p.a, p.b) - p.halfWidth;
    return padPad(*p.pad, *q.pad);
}

struct CheckResult {
    int breaches = 0;      // pairs of copper of two nets closer than their clearance
    int openConnections = 0; // per net: groups of touching copper - 1
};

CheckResult check(const board::RouterBoard& board) {
    int itemCount = 0;
    const std::vector<Copper> copper = collectCopper(board, itemCount);
    std::vector<int> parent(static_cast<std::size_t>(itemCount));
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)] =
                                                             parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    CheckResult result;
    const double tolerance = 2.0;
    for (std::size_t i = 0; i < copper.size(); ++i) {
        for (std::size_t j = i + 1; j < copper.size(); ++j) {
            const Copper& p = copper[i];
            const Copper& q = copper[j];
            if (p.layer != q.layer || p.owner == q.owner) continue;
            // Pads of one net touch through their overlap (below).
            if (p.pad && q.pad && p.net == q.net) continue;
            if (p.net != q.net && ((p.area && !p.obstacle) || (q.area && !q.obstacle))) continue;
            const double gap = distanceBetween(p, q);
            if (p.net == q.net) {
                // Touching copper of one net is connected.
                if (gap <= tolerance) parent[static_cast<std::size_t>(find(p.owner))] = find(q.owner);
                continue;
            }
            const int clearance =
                board.rules().clearanceTable().getValue(p.clearanceClass, q.clearanceClass, p.layer);
            if (gap < clearance - tolerance) ++result.breaches;
        }
    }
    // Pads of one net on one item count as one; pads of different items of
    // a net join through their pad overlaps.
    for (std::size_t i = 0; i < copper.size(); ++i)
        for (std::size_t j = i + 1; j < copper.size(); ++j)
            if (copper[i].pad && copper[j].pad && copper[i].layer == copper[j].layer &&
                copper[i].net == copper[j].net && copper[i].owner != copper[j].owner &&
                copper[i].pad->overlaps(*copper[j].pad))
                parent[static_cast<std::size_t>(find(copper[i].owner))] = find(copper[j].owner);
    std::map<int, std::set<int>> groupsOfNet;
    for (const Copper& c : copper) groupsOfNet[c.net].insert(find(c.owner));
    for (const auto& [net, groups] : groupsOfNet) result.openConnections += static_cast<int>(groups.size()) - 1;
    return result;
}

// A bracketed expression of the result file: a word or a list.
struct Expression {
    std::string word;
    std::vector<Expression> items;
    bool isList = false;

    const std::string& head() const {
        static const std::string none;
        return isList && !items.empty() && !items[0].isList ? items[0].word : none;
    }
};

Expression parseExpression(const std::string& text, std::size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    Expression expression;
    if (at < text.size() && text[at] == '(') {
        expression.isList = true;
        ++at;
        for (;;) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
            if (at >= text.size() || text[at] == ')') break;
            expression.items.push_back(parseExpression(text, at));
        }
        ++at;
    } else if (at < text.size() && text[at] == '"') {
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            expression.word += text[at];
        }
        ++at;
    } else {
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '(' &&
               text[at] != ')')
            expression.word += text[at++];
    }
    return expression;
}

// The wires and vias of a routing result or of a board, in result units:
// "net layer width x y x y ..." per wire (each read from its smaller end),
// "net via padstack x y" per via, sorted.
using RoutedCopper = std::multiset<std::string>;

std::string wireText(const std::string& net, const std::string& layer, long width,
                     std::vector<std::array<long, 2>> corners) {
    if (corners.back() < corners.front()) std::reverse(corners.begin(), corners.end());
    std::string text = net + " " + layer + " " + std::to_string(width);
    for (const auto& corner : corners) text += " " + std::to_string(corner[0]) + " " + std::to_string(corner[1]);
    return text;
}

void collectRoutes(const Expression& expression, const std::string& net, RoutedCopper& copper) {
    if (!expression.isList) return;
    if (expression.head() == "net" && expression.items.size() > 1) {
        for (const Expression& item : expression.items) collectRoutes(item, expression.items[1].word, copper);
        return;
    }
    if (expression.head() == "wire") {
        for (const Expression& path : expression.items) {
            if (path.head() != "path" || path.items.size() < 7) continue;
            std::vector<std::array<long, 2>> corners;
            for (std::size_t i = 3; i + 1 < path.items.size(); i += 2)
                corners.push_back({std::stol(path.items[i].word), std::stol(path.items[i + 1].word)});
            copper.insert(wireText(net, path.items[1].word, std::stol(path.items[2].word), corners));
        }
        return;
    }
    if (expression.head() == "via" && expression.items.size() >= 4) {
        copper.insert(net + " via " + expression.items[1].word + " " + expression.items[2].word + " " +
                      expression.items[3].word);
        return;
    }
    for (const Expression& item : expression.items) collectRoutes(item, net, copper);
}

RoutedCopper resultRoutes(const std::string& text) {
    std::size_t at = 0;
    const Expression session = parseExpression(text, at);
    RoutedCopper copper;
    for (const Expression& item : session.items)
        if (item.head() == "routes") collectRoutes(item, "", copper);
    return copper;
}

RoutedCopper boardRoutes(const board::RouterBoard& board) {
    const designfile::FileCoordinateMap map = designfile::RoutingResultWriter::resultMap(board);
    const auto toResult = [&](const RealPoint& point) {
        const auto p = designfile::FileCoordinates::toFilePoint(map, point);
        return std::array<long, 2>{designfile::FileCoordinates::round(p[0]), designfile::FileCoordinates::round(p[1])};
    };
    const auto netName = [&](const board::BoardItem& item) {
        return board.rules().netTable().getNet(item.getNet(0))->name();
    };
    RoutedCopper copper;
    for (const auto& trace : board.allTraces()) {
        const auto path = std::dynamic_pointer_cast<board::PathTrace>(trace);
        if (!path || trace->netCount() == 0) continue;
        std::vector<std::array<long, 2>> corners;
        for (const RealPoint& corner : path->getPolyline()->floatCorners())
            if (corners.empty() || corners.back() != toResult(corner)) corners.push_back(toResult(corner));
        copper.insert(wireText(netName(*trace), board.layers().layer(trace->getLayer()).name,
                               designfile::FileCoordinates::round(2.0 * trace->getHalfWidth() / map.scale), corners));
    }
    for (const auto& via : board.allVias()) {
        if (via->netCount() == 0) continue;
        const auto centre = toResult(RealPoint(via->getCentre()));
        copper.insert(netName(*via) + " via " + via->getPadstack()->name() + " " + std::to_string(centre[0]) + " " +
                      std::to_string(centre[1]));
    }
    return copper;
}

std::filesystem::path scratchFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("boardroute-" + std::to_string(::getpid()) + "-" + name);
}

// Real boards routed to the end: the board's counts agree with the checker,
// pads inside pads and pins in a plane of their net need no trace, and every
// routed end joins its pin.
struct EndToEndCase {
    const char* board;
    bool optimize;
    int open; // as the checker and the board count them before routing
    int violations; // as the board counts them after routing
    std::optional<board::AngleRule> angle = std::nullopt; // none: the design's own
};

// One case per board, so that the test shards share the long runs out.
class BoardRouteEndToEndBoards : public ::testing::TestWithParam<EndToEndCase> {};

TEST_P(BoardRouteEndToEndBoards, RoutedFileReadBackHasNoBreachAndEveryNetConnected) {
    {
        const EndToEndCase& c = GetParam();
        const std::string in = std::string(TEST_DATA_DIR) + "/" + c.board + ".dsn";
        const std::filesystem::path out = scratchFile(std::string(c.board) + ".dsn");
        BoardRoute::Options options;
        options.noOptimize = !c.optimize;
        options.angle = c.angle;
        double now = 0.0;
        std::string json;
        std::ostringstream messages;
        ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [&] { return now; })) << json;

        designfile::BoardReadTarget before;
        designfile::BoardReadTarget after;
        std::string error;
        ASSERT_TRUE(DesignLoad::load(in, before, error, messages)) << error;
        ASSERT_TRUE(DesignLoad::load(out.string(), after, error, messages)) << error;
        std::filesystem::remove(out);

        const CheckResult unrouted = check(*before.board());
        const CheckResult routed = check(*after.board());
        EXPECT_EQ(unrouted.openConnections, c.open);
        // The design's own pads may stand closer than their clearance; the
        // routing adds no breach.
        EXPECT_EQ(routed.breaches, unrouted.breaches);
        EXPECT_EQ(routed.openConnections, 0);
        const std::string figures = "\"connections\":" + std::to_string(c.open) + ",\"unrouted\":0,";
        EXPECT_NE(json.find(figures), std::string::npos) << json;
        const std::string violations = "\"clearance_violations\":" + std::to_string(c.violations) + ",";
        EXPECT_NE(json.find(violations), std::string::npos) << json;
        EXPECT_NE(json.find("\"ok\":true"), std::string::npos) << json;
    }
}

INSTANTIATE_TEST_SUITE_P(ExampleBoards, BoardRouteEndToEndBoards,
                         ::testing::Values(EndToEndCase{"test_pads_inside_pads", true, 2, 0},
                                           EndToEndCase{"ecc83-pp", false, 14, 0},
                                           EndToEndCase{"ecc83-pp-other-writer", false, 20, 0},
                                           EndToEndCase{"sonde_xilinx", true, 48, 0},
                                           EndToEndCase{"complex_hierarchy", true, 87, 0},
                                           // A jumper's two pads drawn overlapping (3 breaches
                                           // of the design's own): at 45 degrees the way into
                                           // the second pad is the narrow one beside the first.
                                           EndToEndCase{"custom_pads_test", true, 2, 3, board::AngleRule::DIAGONAL_45}),
                         [](const auto& info) {
                             std::string name = info.param.board;
                             if (info.param.angle == board::AngleRule::DIAGONAL_45) name += "_45";
                             else if (info.param.angle == board::AngleRule::ORTHOGONAL_90) name += "_90";
                             else if (info.param.angle) name += "_any";
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The routing passes route their batches and the optimiser tries its
// reroutings on as many threads as they are given; the written board is the
// same byte for byte.
TEST(BoardRouteEndToEnd, ThreadCountDoesNotChangeTheWrittenBoard) {
    const std::string in = std::string(TEST_DATA_DIR) + "/sonde_xilinx.dsn";
    std::vector<std::string> written;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::filesystem::path out = scratchFile("sonde_xilinx_threads.dsn");
        BoardRoute::Options options;
        options.threads = threads;
        options.passBatches = true;
        std::string json;
        std::ostringstream messages;
        ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [] { return 0.0; })) << json;
        std::ifstream file(out, std::ios::binary);
        written.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        file.close();
        std::filesystem::remove(out);
        EXPECT_NE(json.find("\"unrouted\":0,"), std::string::npos) << json;
    }
    EXPECT_FALSE(written.front().empty());
    for (std::size_t i = 1; i < written.size(); ++i) EXPECT_TRUE(written[i] == written.front()) << "run " << i;
}

// The checker itself: a via of another net on a pin and copper of another
// net that is an obstacle count as breaches; a plane that is no obstacle
// is poured round them and does not.
TEST(BoardRouteChecker, SeesPadsAgainstPadsAndCopperAreas) {
    const std::string in = std::string(TEST_DATA_DIR) + "/ecc83-pp.dsn";
    const struct {
        const char* name;
        bool breach; // beyond the design's own
    } cases[] = {
        {"via of another net on a pin", true},
        {"obstacle area of another net", true},
        {"plane of another net", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        designfile::BoardReadTarget target;
        std::string error;
        std::ostringstream messages;
        ASSERT_TRUE(DesignLoad::load(in, target, error, messages)) << error;
        board::RouterBoard& board = *target.board();
        const int before = check(board).breaches;
        board::ComponentPinPtr pin;
        for (const auto& candidate : board.allPins())
            if (candidate->netCount() == 1 && candidate->firstLayer() == 0) pin = candidate;
        ASSERT_TRUE(pin);
        const int otherNet = pin->getNet(0) == 1 ? 2 : 1;
        const std::vector<int> nets{otherNet};
        if (std::string(c.name).starts_with("via")) {
            const auto padstacks = board.library().viaPadstackArray();
            ASSERT_FALSE(padstacks.empty());
            board.createVia(padstacks.front(), pin->getCentre(), nets, pin->getClearanceClass(),
                            board::LockLevel::NOT_LOCKED, false);
        } else {
            const geometry::IntegerPoint centre = pin->getCentre();
            board.createCopperArea(std::make_shared<const geometry::AxisBox>(centre.x - 100, centre.y - 100,
                                                                             centre.x + 100, centre.y + 100),
                                   0, nets, pin->getClearanceClass(), board::LockLevel::NOT_LOCKED,
                                   std::string(c.name).starts_with("obstacle"));
        }
        if (c.breach) EXPECT_GT(check(board).breaches, before);
        else EXPECT_EQ(check(board).breaches, before);
    }
}

TEST(BoardRouteEndToEnd, TimeLimitStopsBeforeTheFirstConnectionAndStillWrites) {
    const std::string in = std::string(TEST_DATA_DIR) + "/test_pads_inside_pads.dsn";
    const std::filesystem::path out = scratchFile("stopped.dsn");
    double now = 100.0;
    BoardRoute::Options options;
    options.timeLimitSeconds = 0.0;
    std::string json;
    std::ostringstream messages;
    ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [&] { return now; })) << json;
    EXPECT_TRUE(std::filesystem::exists(out));
    std::filesystem::remove(out);
    EXPECT_NE(json.find("\"connections\":2,\"unrouted\":2,\"vias\":0,"), std::string::npos) << json;
}

// The routing result file written beside the design holds the routed wires.
TEST(BoardRouteEndToEnd, ResultFileWrittenWithTheRoutedWires) {
    const std::string in = std::string(TEST_DATA_DIR) + "/test_pads_inside_pads.dsn";
    const std::filesystem::path out = scratchFile("with-result.dsn");
    const std::filesystem::path result = scratchFile("with-result.ses");
    double now = 100.0;
    BoardRoute::Options options;
    options.resultPath = result.string();
    std::string json;
    std::ostringstream messages;
    ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [&] { return now; })) << json;
    std::ifstream file(result);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    designfile::BoardReadTarget routed;
    std::string error;
    ASSERT_TRUE(DesignLoad::load(out.string(), routed, error, messages)) << error;
    std::filesystem::remove(out);
    std::filesystem::remove(result);
    EXPECT_EQ(text.find("(session"), text.find_first_not_of(" \r\n\t")) << text.substr(0, 80);
    // The same wires and vias as the routed design, net by net.
    const RoutedCopper written = resultRoutes(text);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, boardRoutes(*routed.board()));
}

// A result file that cannot be written fails the run.
TEST(BoardRouteEndToEnd, UnwritableResultFileFails) {
    const std::string in = std::string(TEST_DATA_DIR) + "/test_pads_inside_pads.dsn";
    const std::filesystem::path out = scratchFile("result-fails.dsn");
    BoardRoute::Options options;
    options.resultPath = (std::filesystem::path(out).parent_path() / "no-such-folder" / "x.ses").string();
    std::string json;
    std::ostringstream messages;
    double now = 100.0;
    EXPECT_FALSE(BoardRoute::run(in, out.string(), options, json, messages, [&] { return now; }));
    std::filesystem::remove(out);
    EXPECT_NE(json.find("\"ok\":false"), std::string::npos) << json;
}

// The time limit on a clock that moves one millisecond at every reading,
// so that the limit falls at a fixed step of the run: in the fanout, the
// routing passes, the optimiser or a tidy-up, as the table's fractions of a
// whole run place it. Wherever it falls, the run ends within a few readings
// (every loop asks for the stop), the board is consistent and written, and
// the open count given is the written board's.
TEST(BoardRouteTimeLimit, StopReachesEveryLoop) {
    // Surface pins to fan out, routing passes and an optimiser pass.
    const std::string in = std::string(TEST_DATA_DIR) + "/sonde_xilinx.dsn";
    struct Run {
        BoardRoute::Figures figures;
        long readings = 0;
        long readingsAfterLimit = 0;
        int openInFile = -1;
        bool consistent = false;
    };
    const auto route = [&](std::optional<double> limitSeconds) {
        Run run;
        designfile::BoardReadTarget target;
        std::string error;
        std::ostringstream messages;
        EXPECT_TRUE(DesignLoad::load(in, target, error, messages)) << error;
        board::RouterBoard& board = *target.board();
        board::RoutingJobSettings settings = routing::BoardJobSettings::defaultsFor(board);
        settings.setFanoutOn(true);
        BoardRoute::Options options;
        options.timeLimitSeconds = limitSeconds;
        options.optimizePasses = 1;
        // One thread: the fake clock is read in a fixed order, so the limit
        // falls at the same step in every run, and no two threads step it.
        options.threads = 1;
        // Fanned out, the board keeps a connection through its cut plane
        // open; the stop is what is tested here.
        options.planesAsPoured = false;
        double now = 0.0;
        const BoardRoute::Clock clock = [&] {
            ++run.readings;
            if (limitSeconds && now >= *limitSeconds) ++run.readingsAfterLimit;
            now += 0.001;
            return now;
        };
        run.figures = BoardRoute::routeBoard(board, settings, options, clock);
        run.consistent = board.indexesAgreeWithStore();
        const std::filesystem::path out = scratchFile("limit.dsn");
        EXPECT_TRUE(designfile::DesignTextFile::writeFile(out.string(), board, &settings, "sonde_xilinx"));
        designfile::BoardReadTarget written;
        EXPECT_TRUE(DesignLoad::load(out.string(), written, error, messages)) << error;
        std::filesystem::remove(out);
        if (written.board()) {
            written.board()->forEachItem([](const board::BoardItemPtr& item) {
                if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setPouredApart(false);
            });
            run.openInFile = BoardRoute::incompleteConnections(*written.board());
        }
        return run;
    };
    const Run whole = route(std::nullopt);
    ASSERT_EQ(whole.figures.unrouted, 0);
    ASSERT_FALSE(whole.figures.timedOut);
    const double wholeSeconds = 0.001 * static_cast<double>(whole.readings);
    for (const double fraction : {0.0, 0.01, 0.1, 0.4, 0.7, 0.95}) {
        const double limit = fraction * wholeSeconds;
        SCOPED_TRACE("limit " + std::to_string(limit) + " s of " + std::to_string(wholeSeconds));
        const Run run = route(limit);
        EXPECT_TRUE(run.figures.timedOut);
        EXPECT_LE(run.readingsAfterLimit, 50);
        EXPECT_TRUE(run.consistent);
        EXPECT_EQ(run.openInFile, run.figures.unrouted);
        EXPECT_EQ(run.figures.clearanceViolations, whole.figures.clearanceViolations);
    }
}

// sonde_xilinx (a plane poured apart) routed on a fake clock that moves a
// millisecond at each reading; the end time and the plane nets' open
// connections afterwards.
// How far past its limit a run on the fake clock may end: the passes that
// take up the time the closing passes left stop with trials in flight on
// other threads, each reading the clock; how many depends on the threads'
// timing.
constexpr double FAKE_SECONDS_AFTER_LIMIT = 0.1;

struct FakeClockRun {
    BoardRoute::Figures figures;
    double endSeconds = 0.0;
    int planeOpen = 0;
};

FakeClockRun routeSondeOnFakeClock(std::optional<double> limitSeconds) {
    const std::string in = std::string(TEST_DATA_DIR) + "/sonde_xilinx.dsn";
    designfile::BoardReadTarget target;
    std::string error;
    std::ostringstream messages;
    EXPECT_TRUE(DesignLoad::load(in, target, error, messages)) << error;
    board::RoutingJobSettings settings = routing::BoardJobSettings::defaultsFor(*target.board());
    BoardRoute::Options options;
    options.timeLimitSeconds = limitSeconds;
    options.optimizePasses = 1;
    FakeClockRun run;
    const BoardRoute::Clock clock = [&run] {
        run.endSeconds += 0.001;
        return run.endSeconds;
    };
    run.figures = BoardRoute::routeBoard(*target.board(), settings, options, clock);
    std::set<int> planeNets;
    target.board()->forEachItem([&](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) planeNets.insert(item->nets().begin(), item->nets().end());
    });
    run.planeOpen = static_cast<int>(routing::RoutingPassJob::openConnections(*target.board(), {}, &planeNets).size());
    return run;
}

// With a plane poured apart, a time limit that falls in the passes or the
// optimiser leaves no plane connection open for want of time: the closing
// plane passes keep their share while they have work and run to their end,
// and what they leave of it goes back to the passes; the run ends at the
// limit.
TEST(BoardRouteTimeLimit, ClosingPlanePassesKeepTheirShare) {
    const FakeClockRun whole = routeSondeOnFakeClock(std::nullopt);
    ASSERT_TRUE(whole.figures.planesClosed);
    for (const double fraction : {0.3, 0.6, 0.9}) {
        const double limit = fraction * whole.endSeconds;
        SCOPED_TRACE("limit " + std::to_string(limit) + " s of " + std::to_string(whole.endSeconds));
        const FakeClockRun run = routeSondeOnFakeClock(limit);
        EXPECT_TRUE(run.figures.timedOut);
        EXPECT_TRUE(run.figures.planesClosed);
        // No time goes unused: the run needs more than the limit.
        EXPECT_LE(run.endSeconds, limit + FAKE_SECONDS_AFTER_LIMIT);
        EXPECT_GE(run.endSeconds, limit);
    }
}

// With the plane nets joined at a pass boundary the closing passes have
// nothing to do: the passes or the optimiser run on to the run's own limit
// instead of stopping a tenth of it early, and leave no plane net open.
TEST(BoardRouteTimeLimit, JoinedPlanesHandTheirShareBack) {
    const FakeClockRun whole = routeSondeOnFakeClock(std::nullopt);
    ASSERT_EQ(whole.figures.unroutedAfterPasses, 0);
    // The first limit falls in the passes, the second in the optimiser.
    for (const double fraction : {0.5, 0.8}) {
        const double limit = fraction * whole.endSeconds;
        SCOPED_TRACE("limit " + std::to_string(limit) + " s of " + std::to_string(whole.endSeconds));
        const FakeClockRun run = routeSondeOnFakeClock(limit);
        EXPECT_TRUE(run.figures.timedOut);
        EXPECT_TRUE(run.figures.planesClosed);
        EXPECT_EQ(run.planeOpen, 0);
        EXPECT_GE(run.endSeconds, limit);
        EXPECT_LE(run.endSeconds, limit + FAKE_SECONDS_AFTER_LIMIT);
    }
}

TEST(BoardRouteOptions, ParsedOrRefused) {
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--passes", "3", "--no-fanout", "--no-optimize", "--angle", "90", "--time-limit", "2.5"}, true},
        {{"--optimize-passes", "-1", "--angle", "any"}, true},
        {{"--passes"}, false},
        {{"--passes", "-2"}, false},
        {{"--passes", "3x"}, false},
        {{"--angle", "30"}, false},
        {{"--time-limit", "nan"}, false},
        {{"--colour", "red"}, false},
        {{"--result", "out.ses"}, true},
        {{"--result"}, false},
        {{"--threads", "4"}, true},
        {{"--threads", "0"}, false},
        {{"--pass-batches"}, true},
        {{"--in-place"}, true},
    };
    for (const auto& c : cases) {
        BoardRoute::Options options;
        std::string error;
        EXPECT_EQ(BoardRoute::parseOptions(c.args, options, error), c.ok) << error;
    }
    BoardRoute::Options options;
    std::string error;
    EXPECT_TRUE(options.planesAsPoured);
    ASSERT_TRUE(BoardRoute::parseOptions({"--passes", "3", "--angle", "90", "--time-limit", "2.5", "--planes-whole"},
                                         options, error));
    EXPECT_FALSE(options.planesAsPoured);
    ASSERT_TRUE(BoardRoute::parseOptions({"--planes-as-poured"}, options, error));
    EXPECT_TRUE(options.planesAsPoured);
    EXPECT_EQ(options.passes, 3);
    EXPECT_EQ(options.angle, board::AngleRule::ORTHOGONAL_90);
    EXPECT_EQ(options.timeLimitSeconds, 2.5);
    ASSERT_TRUE(BoardRoute::parseOptions({"--threads", "3"}, options, error));
    EXPECT_EQ(options.threads, 3);
    EXPECT_FALSE(options.passBatches.has_value());
    ASSERT_TRUE(BoardRoute::parseOptions({"--pass-batches"}, options, error));
    EXPECT_EQ(options.passBatches, std::optional<bool>(true));
    ASSERT_TRUE(BoardRoute::parseOptions({"--in-place"}, options, error));
    EXPECT_EQ(options.passBatches, std::optional<bool>(false));
}

// Under the any-angle rule the cells grown round the start pins of two
// connections of complex_hierarchy hold no door of them: the search never
// leaves the start. Searched from the other end both are routed in the first
// pass.
TEST(BoardRouteEndToEnd, SearchStuckAtItsStartTriesTheOtherEnd) {
    const std::string in = std::string(TEST_DATA_DIR) + "/complex_hierarchy.dsn";
    const std::filesystem::path out = scratchFile("complex_hierarchy_one_pass.dsn");
    BoardRoute::Options options;
    options.angle = board::AngleRule::ANY_ANGLE;
    options.passes = 1;
    options.noOptimize = true;
    std::string json;
    std::ostringstream messages;
    ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [] { return 0.0; })) << json;
    std::string nest;
    ASSERT_TRUE(BoardRatsNest::run(out.string(), nest, messages)) << nest;
    std::filesystem::remove(out);
    for (const char* net : {"\"/12Vext\"", "\"/ampli_ht_vertical/PIEZO_IN\""})
        EXPECT_EQ(nest.find(net), std::string::npos) << net << " open: " << nest;
}

// Boards routed by hand, their trace ends anywhere in their pads, read with
// every connection joined that the host sees joined: on sonde_xilinx the GND
// pins between two rows of foreign pins join the rest of the plane only
// through the spokes of other GND pins. One pass of routing then lays no
// second trace anywhere.
TEST(BoardRouteEndToEnd, HandRoutedBoardsReadJoinedAndGetNoSecondTrace) {
    const std::string data =
        (std::filesystem::path(TEST_DATA_DIR) / "../../../../router/designfile/tests/data").lexically_normal().string();
    const struct {
        const char* board;
        const char* openNets; // the open connections of the rats nest
    } cases[] = {{"ecc83-pp-routed", "{}"}, {"sonde_xilinx-routed", "{}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const std::string in = data + "/" + c.board + ".dsn";
        std::string nest;
        std::ostringstream messages;
        ASSERT_TRUE(BoardRatsNest::run(in, nest, messages)) << nest;
        EXPECT_NE(nest.find(std::string("\"open_connections\":") + c.openNets + "}"), std::string::npos) << nest;
        const std::size_t at = nest.find("\"incomplete\":");
        ASSERT_NE(at, std::string::npos) << nest;
        const int open = std::stoi(nest.substr(at + 13));

        const std::filesystem::path out = scratchFile(std::string(c.board) + "_one_pass.dsn");
        BoardRoute::Options options;
        options.passes = 1;
        options.noOptimize = true;
        std::string json;
        ASSERT_TRUE(BoardRoute::run(in, out.string(), options, json, messages, [] { return 0.0; })) << json;
        std::filesystem::remove(out);
        EXPECT_NE(json.find("\"connections\":" + std::to_string(open) + ",\"unrouted\":0,"), std::string::npos) << json;
    }
}


// Connections of interf_u whose path the board refused at any angle, each
// routed alone on the unrouted board: the free-angle legs ran along the
// clearance of the pads they passed (by a pin beside a trace to push aside,
// or round a pad's corner), and nothing went in. The same way traced at 45
// degrees goes in, with no breach.
TEST(BoardRouteAnyAngle, PathTheBoardRefusesGoesInTracedAtFortyFive) {
    const std::string in = std::string(TEST_DATA_DIR) + "/interf_u.dsn";
    designfile::BoardReadTarget target;
    std::string error;
    std::ostringstream messages;
    ASSERT_TRUE(DesignLoad::load(in, target, error, messages)) << error;
    board::RouterBoard& b = *target.board();
    b.rules().setAngleRule(board::AngleRule::ANY_ANGLE);
    b.searchTrees().clearCompensatedTrees();
    b.forEachItem([](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setPouredApart(true);
    });
    const routing::RouteSettings settings = routing::RouteSettings::forBoard(b);
    ASSERT_TRUE(b.allTraces().empty());
    const struct {
        const char* component;
        int pinIndex;
    } cases[] = {{"U9", 63}, {"U2", 8}, {"U2", 6}, {"U2", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " pin " + std::to_string(c.pinIndex));
        const board::ComponentPtr component = b.components().get(std::string_view(c.component));
        ASSERT_TRUE(component);
        board::ComponentPinPtr pin;
        for (const board::ComponentPinPtr& candidate : b.allPins())
            if (candidate->getComponentNo() == component->no() && candidate->key().pinIndex == c.pinIndex)
                pin = candidate;
        ASSERT_TRUE(pin);
        const std::size_t unconnectedBefore = pin->unconnectedNetItems(pin->nets().front()).size();
        b.newSnapshot();
        const routing::ConnectionOutcome outcome =
            routing::BoardRouting::routeItemConnection(b, *pin, settings, nullptr, std::nullopt, 500);
        EXPECT_EQ(outcome, routing::ConnectionOutcome::PATH_INSERTED) << routing::outcomeName(outcome);
        const int net = pin->nets().front();
        EXPECT_LT(pin->unconnectedNetItems(net).size(), unconnectedBefore);
        for (const auto& trace : b.allTraces()) EXPECT_EQ(trace->violationCount(), 0);
        b.undo(nullptr);
    }
}

} // namespace
} // namespace marrowick::tools

