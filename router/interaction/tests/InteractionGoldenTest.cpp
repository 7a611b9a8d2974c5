// The golden recordings: actions driven on the example boards, their action
// logs and the design texts they leave. scripts/regenerate-interaction-golden
// writes the files (INTERACTION_GOLDEN_WRITE=1); otherwise the recording must
// give the files byte for byte, the log must replay to the same design, and
// undoing every command must give back the design as read.
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/RuleBook.h"
#include "router/interaction/tests/GoldenRecording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace marrowick::interaction {
namespace {

using testing::ControllerFixture;
using testing::Driver;
using testing::GoldenScenario;

bool writeMode() {
    const char* value = std::getenv("INTERACTION_GOLDEN_WRITE");
    return value != nullptr && std::string(value) == "1";
}

std::string designName(const GoldenScenario& s) {
    const std::string board = s.board;
    return board.substr(0, board.find('.'));
}

void readBoard(ControllerFixture& f, const GoldenScenario& s) {
    std::ifstream in(std::string(DESIGN_DATA_DIR) + "/" + s.board, std::ios::binary);
    ASSERT_TRUE(in) << s.board;
    ASSERT_EQ(f.controller.readDesign(&in, s.board, nullptr, nullptr, board::DiagnosticsLevel::QUIET),
              designfile::DesignReadResult::READ_OK);
}

std::string designText(ControllerFixture& f, const GoldenScenario& s) {
    std::ostringstream out;
    EXPECT_TRUE(f.controller.writeDesign(&out, designName(s)));
    return out.str();
}

TEST(InteractionGoldenTest, RecordingsGiveTheirFilesAndReplayToThem) {
    for (const GoldenScenario& s : testing::goldenScenarios()) {
        SCOPED_TRACE(s.name);
        ControllerFixture f;
        readBoard(f, s);
        const std::string original = designText(f, s);
        f.startLog();
        Driver driver{f};
        s.drive(driver);
        const std::string log = f.logText();
        const std::string design = designText(f, s);
        const std::string logPath = testing::goldenDirectory() + "/" + s.name + ".log";
        const std::string designPath = testing::goldenDirectory() + "/" + s.name + ".dsn";
        if (writeMode()) {
            std::ofstream(logPath, std::ios::binary) << log;
            std::ofstream(designPath, std::ios::binary) << design;
        }
        EXPECT_EQ(log, testing::readFile(logPath));
        EXPECT_EQ(design, testing::readFile(designPath));
        EXPECT_TRUE(design != original) << "the actions changed nothing";

        // Every command undone: the design as read.
        while (!f.controller.getState()->isModeState()) f.controller.cancelState();
        for (int i = 0; i < s.undoLevels; ++i) f.controller.undo();
        EXPECT_EQ(designText(f, s), original);

        // The log replayed on the board as read.
        ControllerFixture replay;
        readBoard(replay, s);
        const std::optional<ReplayOutcome> outcome =
            replay.controller.replayActionLogAndWait(std::make_unique<std::istringstream>(log), logPath);
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->opened);
        EXPECT_EQ(outcome->failed, 0);
        EXPECT_FALSE(outcome->endedEarly);
        EXPECT_FALSE(replay.controller.isBusy());
        EXPECT_EQ(designText(replay, s), design);

        // The replayed commands take the undo levels the recorded ones took
        // (the selection jobs too): undone, the design as read.
        ControllerFixture replayUndo;
        readBoard(replayUndo, s);
        std::string undoLog = log;
        for (int i = 0; i < s.undoLevels; ++i) undoLog += "undo\n";
        ASSERT_TRUE(replayUndo.controller.replayActionLogAndWait(std::make_unique<std::istringstream>(undoLog), logPath));
        EXPECT_EQ(designText(replayUndo, s), original);
    }
}

// ---- an independent check of the routed selection: plain segment geometry
// and the clearance table, not the router's shapes.

double segmentPointDistance(const geometry::RealPoint& a, const geometry::RealPoint& b, const geometry::RealPoint& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double segmentDistance(const geometry::RealPoint& a, const geometry::RealPoint& b, const geometry::RealPoint& c,
                       const geometry::RealPoint& d) {
    const auto cross = [](const geometry::RealPoint& o, const geometry::RealPoint& p, const geometry::RealPoint& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return 0.0;
    return std::min({segmentPointDistance(a, b, c), segmentPointDistance(a, b, d), segmentPointDistance(c, d, a),
                     segmentPointDistance(c, d, b)});
}

struct Segment {
    geometry::RealPoint a, b;
    int layer, halfWidth, net, clearanceClass;
};

std::vector<Segment> segmentsOf(const board::RouterBoard& board) {
    std::vector<Segment> segments;
    for (const auto& trace : board.allTraces()) {
        const auto* path = dynamic_cast<const board::PathTrace*>(trace.get());
        if (path == nullptr || path->netCount() != 1) continue;
        const auto& corners = path->getPolyline()->floatCorners();
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            segments.push_back({corners[i], corners[i + 1], path->getLayer(), path->getHalfWidth(), path->getNet(0),
                                path->getClearanceClass()});
    }
    return segments;
}

TEST(InteractionGoldenTest, TheRoutedSelectionIsConnectedAndKeepsItsClearances) {
    const GoldenScenario* routing = nullptr;
    for (const GoldenScenario& s : testing::goldenScenarios())
        if (std::string(s.name) == "selection_routing") routing = &s;
    ASSERT_NE(routing, nullptr);
    ControllerFixture f;
    readBoard(f, *routing);
    const std::vector<Segment> before = segmentsOf(f.board());
    Driver driver{f};
    routing->drive(driver);
    const board::RouterBoard& board = f.board();
    const std::vector<Segment> segments = segmentsOf(board);
    ASSERT_GT(segments.size(), before.size()) << "nothing was routed";

    // No two segments of different nets on a layer closer than their half
    // widths and the clearance of their classes (1 unit of rounding).
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const Segment& s = segments[i];
            const Segment& t = segments[j];
            if (s.layer != t.layer || s.net == t.net) continue;
            const double needed = s.halfWidth + t.halfWidth + board.clearanceValue(s.clearanceClass, t.clearanceClass, s.layer);
            EXPECT_GE(segmentDistance(s.a, s.b, t.a, t.b) + 1.0, needed) << "nets " << s.net << " and " << t.net;
        }
    }
    // Segments keep off the pads of other nets: a pad as the circle in its
    // box (round and square pads), the segment's half width and clearance.
    const std::vector<board::ComponentPinPtr> pins = board.allPins();
    for (const Segment& s : segments) {
        for (const board::ComponentPinPtr& pin : pins) {
            if (pin->containsNet(s.net) || !pin->isOnLayer(s.layer)) continue;
            const geometry::AxisBox box = pin->boundingBox();
            const double radius = std::min(box.upperRight().x - box.lowerLeft().x, box.upperRight().y - box.lowerLeft().y) / 2.0;
            const double needed =
                s.halfWidth + radius + board.clearanceValue(s.clearanceClass, pin->getClearanceClass(), s.layer);
            EXPECT_GE(segmentPointDistance(s.a, s.b, geometry::RealPoint(pin->getCentre())) + 1.0, needed)
                << "net " << s.net << " and a pin of another net";
        }
    }
    // The selected net's pins joined by its segments: a segment end within
    // a pad's box or on another segment's end joins them.
    std::map<int, std::vector<board::ComponentPinPtr>> pinsOfNet;
    for (const board::ComponentPinPtr& pin : pins)
        if (pin->netCount() == 1) pinsOfNet[pin->getNet(0)].push_back(pin);
    std::set<int> routedNets;
    for (std::size_t i = before.size() > 0 ? 0 : 0; i < segments.size(); ++i) routedNets.insert(segments[i].net);
    for (const int net : routedNets) {
        const std::vector<board::ComponentPinPtr>& netPins = pinsOfNet[net];
        std::vector<Segment> netSegments;
        for (const Segment& s : segments)
            if (s.net == net) netSegments.push_back(s);
        const std::size_t n = netPins.size() + netSegments.size();
        std::vector<std::size_t> parent(n);
        std::iota(parent.begin(), parent.end(), 0);
        const std::function<std::size_t(std::size_t)> find = [&](std::size_t x) {
            return parent[x] == x ? x : parent[x] = find(parent[x]);
        };
        const auto join = [&](std::size_t x, std::size_t y) { parent[find(x)] = find(y); };
        const auto near = [](const geometry::RealPoint& p, const geometry::RealPoint& q) {
            return std::hypot(p.x - q.x, p.y - q.y) <= 2.0;
        };
        for (std::size_t i = 0; i < netSegments.size(); ++i) {
            const Segment& s = netSegments[i];
            for (std::size_t k = 0; k < netPins.size(); ++k) {
                const geometry::AxisBox box = netPins[k]->boundingBox();
                for (const geometry::RealPoint& end : {s.a, s.b})
                    if (end.x >= box.lowerLeft().x && end.x <= box.upperRight().x && end.y >= box.lowerLeft().y &&
                        end.y <= box.upperRight().y)
                        join(netPins.size() + i, k);
            }
            for (std::size_t j = 0; j < netSegments.size(); ++j) {
                const Segment& t = netSegments[j];
                if (near(s.a, t.a) || near(s.a, t.b) || near(s.b, t.a) || near(s.b, t.b)) join(netPins.size() + i, netPins.size() + j);
                // A via joins the ends on its layers: same point, other layer.
            }
        }
        for (std::size_t k = 1; k < netPins.size(); ++k)
            EXPECT_EQ(find(k), find(0)) << "net " << net << ": pin " << k << " is not connected";
    }
}

} // namespace
} // namespace marrowick::interaction
