#pragma once

#include "router/geometry/IntegerDirection.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::geometry {

// The eight octilinear directions, counter-clockwise from east.
enum class CompassDirection : std::uint8_t { EAST, NORTHEAST, NORTH, NORTHWEST, WEST, SOUTHWEST, SOUTH, SOUTHEAST };

// The matching direction constant (EAST gives (1, 0), and so on).
IntegerDirection direction(CompassDirection c);
constexpr int ordinal(CompassDirection c) { return static_cast<int>(c); }
constexpr std::array<CompassDirection, 8> compassDirectionValues() {
    return {CompassDirection::EAST, CompassDirection::NORTHEAST, CompassDirection::NORTH,
            CompassDirection::NORTHWEST, CompassDirection::WEST, CompassDirection::SOUTHWEST,
            CompassDirection::SOUTH, CompassDirection::SOUTHEAST};
}
// The constant's name ("EAST", ...).
std::string_view name(CompassDirection c);
std::string_view toString(CompassDirection c);
// Lookup by name; an unknown name is an invalid-argument error.
CompassDirection compassDirectionFromName(std::string_view name);

} // namespace marrowick::geometry
