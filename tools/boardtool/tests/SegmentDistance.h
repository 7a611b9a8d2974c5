#pragma once

#include "router/geometry/RealPoint.h"

#include <algorithm>
#include <cmath>

namespace marrowick::tools::testing {

// Distance from p to the segment a-b, computed apart from the router's own
// geometry so that the end-to-end checks do not trust what they check.
inline double pointSegment(geometry::RealPoint p, geometry::RealPoint a, geometry::RealPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace marrowick::tools::testing
