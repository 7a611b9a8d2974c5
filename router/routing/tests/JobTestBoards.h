#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/RoutingHost.h"
#include "router/board/BoardObserver.h"
#include "router/board/CopperArea.h"
#include "router/board/output/RecordingStatusBar.h"
#include "router/board/tests/BoardBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowick::routing::testing {

// Boards for the routing job tests: two signal layers of 200000 square,
// clearance 200, trace half width 200, a through via type of pad half size
// 400; every net's pins are surface pins of half size 500 on layer 0.
struct JobBoard {
    static constexpr int CLEARANCE = 200;
    static constexpr int HALF_WIDTH = 200;

    board::testing::TestBoard b;
    board::RecordingStatusBar statusBar;
    std::unique_ptr<HeadlessRoutingHost> host;
    JobSettings settings;

    // observer, when given, is told of the board's changes while active.
    explicit JobBoard(board::AngleRule rule = board::AngleRule::DIAGONAL_45, int nets = 4,
                      std::shared_ptr<board::BoardObserver> observer = nullptr);

    // A one-pin component at the point.
    board::ComponentPinPtr pin(geometry::IntegerPoint centre, std::vector<int> nets);
    // Net n's two pins at (-20000, y) and (20000, y).
    void pinPair(int net, int y);
    // The same with packages kept in the board's library, so that the board
    // can be copied (BoardCopy) and the optimiser tries its reroutings on
    // copies.
    board::ComponentPinPtr libraryPin(geometry::IntegerPoint centre, std::vector<int> nets);
    void libraryPinPair(int net, int y);
    // A keepout wall across x = 0 on the layer.
    void wall(int layer);
    // Net `ripper`'s library pin pair at y, crossed by net `ripped`'s trace
    // on layer 0 between its library pins at (0, y - reach) and (0, y + reach).
    void crossing(int ripper, int ripped, int y, int reach);
    // Keepouts on layer 0 along y from the board's edges to 1500 short of
    // a pin pair's pins at y.
    void wallsBesidePinPair(int y);
    // Net 1's library pin pair at y = 0 that can only cross net 2's trace
    // (from (0, -90000) to (0, 90000) on layer 0, between net 2's library
    // pins) and rip it up: a wall on layer 1. Net 2 has a way round on
    // layer 1 beside the wall.
    void crossingThroughTheOtherNet();
    // Net 1's plane of (-30000, -10000) to (30000, 10000) on layer 1 with two
    // through pins of net 1 on it at (+-20000, 0); with `cut`, net 2 joins
    // two pins above and below the plane by a trace on layer 1 that cuts
    // the plane in two.
    std::shared_ptr<board::CopperArea> planeWithTwoPins(bool pouredApart, bool cut);
    // The sum over the nets of their connected groups less one: the
    // incomplete connections of a rats nest, counted independently.
    static int openConnections(const board::RouterBoard& board);
    // The clearance breaches the board's items record.
    static int breaches(const board::RouterBoard& board);
    // Every trace and via of the board as one sorted line each.
    static std::vector<std::string> dump(const board::RouterBoard& board);
};

// A clock that moves by a fixed step on every reading.
class TickingClock final : public geometry::Clock {
public:
    explicit TickingClock(std::int64_t step) : step_(step) {}
    std::int64_t nowMilliseconds() const override { return now_ += step_; }

private:
    std::int64_t step_;
    mutable std::int64_t now_ = 0;
};

// A status bar that runs an action on every routing-progress call.
class HookStatusBar final : public board::BoardStatusBar {
public:
    std::function<void(int remaining, int routed, int ripped, int failed)> onRouting;

    void setMessage(std::string_view) override {}
    void showRoutingProgress(int remaining, int routed, int ripped, int failed) override {
        if (onRouting) onRouting(remaining, routed, ripped, failed);
    }
    void showFanoutProgress(int, int) override {}
    void showOptimizerProgress(int, double) override {}
};

// An observer that throws on every new item while armed and active: a path
// whose insertion it sees fails, and the board takes back what the path
// ripped up.
class ThrowingObserver final : public board::BoardObserver {
public:
    void activate() override { active_ = true; }
    void deactivate() override { active_ = false; }
    bool isActive() const override { return active_; }
    void notifyChanged(const board::BoardItem&) override {}
    void notifyDeleted(const board::BoardItem&) override {}
    void notifyNew(const board::BoardItem&) override {
        if (armed && active_) throw std::runtime_error("observer broke");
    }
    bool armed = false;

private:
    bool active_ = false;
};

} // namespace marrowick::routing::testing
