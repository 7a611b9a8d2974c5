#pragma once

#include "router/routing/RouteSettings.h"
#include "router/routing/tests/PathFixture.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/Clock.h"

#include <cstdint>
#include <string_view>

namespace marrowick::routing::testing {

// The boards of the end-to-end routing tests: the path fixture (two signal
// layers, clearance 200, trace half width 200, net 1's surface pins at
// (-20000, 0) and (20000, 0) on layer 0) with walls and settings by kind.
enum class FixtureKind {
    STRAIGHT,   // nothing in the way
    DETOUR,     // a keepout wall between the pins on layer 0, layer 1 inactive
    VIA_NEEDED, // a wall across the whole board on layer 0, a through via type
    BLOCKED,    // walls across the board on both layers, a through via type
    TIME_OUT,   // as STRAIGHT; the caller gives an exceeded time limit
};

std::string_view fixtureName(FixtureKind kind);

struct RoutingFixture : PathFixture {
    static constexpr int NET = 1;

    RouteSettings settings;

    RoutingFixture(board::AngleRule rule, FixtureKind kind);

    board::ItemSet terminals() const { return {left, right}; }
};

// A clock that moves one millisecond on every reading: every time limit runs
// out after a bounded number of tests.
class SteppingClock final : public geometry::Clock {
public:
    std::int64_t nowMilliseconds() const override { return now_++; }

private:
    mutable std::int64_t now_ = 0;
};

} // namespace marrowick::routing::testing
