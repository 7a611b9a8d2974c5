#pragma once

#include "router/geometry/Direction.h"

namespace marrowick::board {

// A direction with a length: an exit direction of a pin and the distance
// from the pin centre to the pad border along it.
struct AngledValue {
    geometry::Direction angle;
    double value = 0.0;

    AngledValue(geometry::Direction angle, double value) : angle(std::move(angle)), value(value) {}
};

} // namespace marrowick::board
