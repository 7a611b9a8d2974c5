/*
 * Turns a CompassDirection into its constant name, its lower-case text or its direction constant
 * by indexing parallel tables with the ordinal, and finds the value again from the constant name.
 */
#include "router/geometry/CompassDirection.h"

#include "router/geometry/Direction.h"

#include <stdexcept>
#include <string>

namespace marrowick::geometry {

namespace {
// Entry i of each table belongs to the enumerator with ordinal i, so a change to the enum order
// must be repeated in all three.
constexpr std::string_view kNames[8] = {"EAST", "NORTHEAST", "NORTH", "NORTHWEST",
                                        "WEST", "SOUTHWEST", "SOUTH", "SOUTHEAST"};
constexpr std::string_view kCompassDirectionTexts[8] = {"east", "north-east", "north", "north-west",
                                        "west", "south-west", "south", "south-east"};
constexpr IntegerDirection kDirections[8] = {
    Direction::DIRECTION_EAST, Direction::DIRECTION_NORTHEAST, Direction::DIRECTION_NORTH,
    Direction::DIRECTION_NORTHWEST, Direction::DIRECTION_WEST, Direction::DIRECTION_SOUTHWEST,
    Direction::DIRECTION_SOUTH, Direction::DIRECTION_SOUTHEAST};
} // namespace

IntegerDirection direction(CompassDirection c) { return kDirections[ordinal(c)]; }

std::string_view name(CompassDirection c) { return kNames[ordinal(c)]; }

std::string_view toString(CompassDirection c) { return kCompassDirectionTexts[ordinal(c)]; }

// The match is exact and case-sensitive against kNames: "NORTHEAST" is found, while the toString
// text "north-east" throws.
CompassDirection compassDirectionFromName(std::string_view name) {
    for (CompassDirection c : compassDirectionValues())
        if (kNames[ordinal(c)] == name) return c;
    throw std::invalid_argument("no compass direction named '" + std::string(name) + "'");
}

} // namespace marrowick::geometry
