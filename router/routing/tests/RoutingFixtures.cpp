/*
 * Builds each test board in order: the base fixture first, then the walls for its kind, then route
 * settings taken from the walled board.
 */
#include "router/routing/tests/RoutingFixtures.h"

namespace marrowick::routing::testing {

std::string_view fixtureName(FixtureKind kind) {
    switch (kind) {
    case FixtureKind::STRAIGHT: return "Straight";
    case FixtureKind::DETOUR: return "Detour";
    case FixtureKind::VIA_NEEDED: return "ViaNeeded";
    case FixtureKind::BLOCKED: return "Blocked";
    case FixtureKind::TIME_OUT: return "TimeOut";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

RoutingFixture::RoutingFixture(board::AngleRule rule, FixtureKind kind)
    : PathFixture(rule, kind == FixtureKind::VIA_NEEDED || kind == FixtureKind::BLOCKED) {
    switch (kind) {
    case FixtureKind::STRAIGHT:
    case FixtureKind::TIME_OUT: break;
    case FixtureKind::DETOUR: wall(0, -30000, 30000); break;
    case FixtureKind::VIA_NEEDED: wall(0); break;
    case FixtureKind::BLOCKED:
        wall(0);
        wall(1);
        break;
    }
    settings = RouteSettings::forBoard(b.board());
    // Must follow the assignment above, which would overwrite it; without layer 1 the route has to
    // go round the wall.
    if (kind == FixtureKind::DETOUR) settings.layerActive[1] = 0;
}

} // namespace marrowick::routing::testing
