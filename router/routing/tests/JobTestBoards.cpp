/*
 * Builds small boards with known obstacles for routing job tests and measures the result without
 * the router's own counts. The constructor sets up the rules and the host; a test then adds pins,
 * walls or a crossing, runs a job on the host and reads the board through the static functions.
 * The coordinates of the builders fit each other: pin pairs stand at x = -20000 and 20000, and
 * walls and crossing traces lie on x = 0 between them.
 */
#include "router/routing/tests/JobTestBoards.h"

#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/PathTrace.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LineChain.h"

#include <algorithm>
#include <utility>

namespace marrowick::routing::testing {

using board::testing::BoardBuilder;

JobBoard::JobBoard(board::AngleRule rule, int nets, std::shared_ptr<board::BoardObserver> observer)
    : b(BoardBuilder().angleRule(rule).layers(2).clearance(CLEARANCE).nets(nets).observer(std::move(observer)).build()) {
    board::RuleBook& rules = b->rules();
    rules.defaultNetClass()->setHalfWidthAllLayers(HALF_WIDTH);
    // The one via type object goes both into the rules' list and into the policy, and nets reach
    // it through the policy of the default class.
    auto through = std::make_shared<board::ViaType>("through", b.padstack(400), 1, false, rules.sharedClearanceTable());
    rules.viaTypes().add(through);
    auto policy = std::make_shared<board::ViaPolicy>("vias");
    policy->append(through);
    rules.appendViaPolicy(policy);
    rules.defaultNetClass()->setViaPolicy(policy);
    // Made last, when board and rules are complete. As a member declared after the board and the
    // status bar it is also destroyed before them.
    host = std::make_unique<HeadlessRoutingHost>(b.board(), &statusBar);
}

board::ComponentPinPtr JobBoard::pin(geometry::IntegerPoint centre, std::vector<int> nets) {
    return b.pin(centre, 500, std::move(nets));
}

void JobBoard::pinPair(int net, int y) {
    pin({-20000, y}, {net});
    pin({20000, y}, {net});
}

board::ComponentPinPtr JobBoard::libraryPin(geometry::IntegerPoint centre, std::vector<int> nets) {
    return b.libraryPin(centre, 500, std::move(nets));
}

void JobBoard::libraryPinPair(int net, int y) {
    libraryPin({-20000, y}, {net});
    libraryPin({20000, y}, {net});
}

// Spans the board's full height, y = -100000 to 100000, so no trace gets round its ends on this
// layer.
void JobBoard::wall(int layer) { b.keepout(geometry::AxisBox(-2000, -100000, 2000, 100000), layer); }

void JobBoard::crossing(int ripper, int ripped, int y, int reach) {
    libraryPinPair(ripper, y);
    libraryPin({0, y - reach}, {ripped});
    libraryPin({0, y + reach}, {ripped});
    // Joins the ripped net from the start, while the ripper's pair is still open. Layer 1 stays
    // free, so the ripper may also pass below by vias unless a wall is added.
    b.trace({{0, y - reach}, {0, y + reach}}, 0, HALF_WIDTH, {ripped});
}

void JobBoard::wallsBesidePinPair(int y) {
    // The pad of the left pin ends at x = -20500, which leaves 1000 between it and the keepout at
    // -21500.
    b.keepout(geometry::AxisBox(-100000, y - 1000, -21500, y + 1000), 0);
    b.keepout(geometry::AxisBox(21500, y - 1000, 100000, y + 1000), 0);
}

void JobBoard::crossingThroughTheOtherNet() {
    crossing(1, 2, 0, 90000);
    // Closes layer 1 across x = 0, so vias no longer take net 1 past net 2's trace.
    wall(1);
}

std::shared_ptr<board::CopperArea> JobBoard::planeWithTwoPins(bool pouredApart, bool cut) {
    auto plane = b.copperArea(geometry::AxisBox(-30000, -10000, 30000, 10000), 1, {1}, false);
    plane->setPouredApart(pouredApart);
    // Placed on layers 0 to 1, unlike those of pin(), to reach the plane on layer 1.
    b.pin({-20000, 0}, 500, {1}, 0, 1);
    b.pin({20000, 0}, 500, {1}, 0, 1);
    if (cut) {
        b.pin({0, -15000}, 500, {2}, 0, 1);
        b.pin({0, 15000}, 500, {2}, 0, 1);
        // Runs 5000 past the plane's edges at y = -10000 and 10000, so no bridge is left at either
        // end.
        b.trace({{0, -15000}, {0, 15000}}, 1, HALF_WIDTH, {2});
    }
    return plane;
}

int JobBoard::breaches(const board::RouterBoard& board) {
    int records = 0;
    board.forEachItem([&](const board::BoardItemPtr& item) { records += item->violationCount(); });
    return records;
}

int JobBoard::openConnections(const board::RouterBoard& board) {
    int open = 0;
    const int nets = board.rules().netTable().count();
    for (int net = 1; net <= nets; ++net) {
        const int groups = static_cast<int>(board.connectedGroupsOfNet(net).size());
        // A net of n groups lacks n - 1 connections: two unjoined pins give 1. The test keeps a
        // net without items, with 0 groups, from adding -1.
        if (groups > 1) open += groups - 1;
    }
    return open;
}

std::vector<std::string> JobBoard::dump(const board::RouterBoard& board) {
    std::vector<std::string> lines;
    for (const auto& trace : board.allTraces()) {
        std::string line = "trace L";
        line += std::to_string(trace->getLayer());
        line += " w";
        line += std::to_string(trace->getHalfWidth());
        line += " n";
        line += std::to_string(trace->getNet(0));
        const auto* path = dynamic_cast<const board::PathTrace*>(trace.get());
        // A trace of another kind gets its line without corners.
        if (path != nullptr) {
            const geometry::LineChain& chain = *path->getPolyline();
            for (int i = 0; i < chain.cornerCount(); ++i) {
                line += ' ';
                line += chain.corner(i).toString();
            }
        }
        lines.push_back(line);
    }
    for (const auto& via : board.allVias()) {
        std::string line = "via ";
        line += via->getCentre().toString();
        line += " n";
        line += std::to_string(via->getNet(0));
        lines.push_back(std::move(line));
    }
    // Makes dumps comparable whatever order the board lists its items in. The corners keep their
    // order, so a trace stored the other way round gives a different line.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace marrowick::routing::testing
