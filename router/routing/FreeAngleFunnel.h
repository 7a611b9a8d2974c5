#pragma once

#include "router/geometry/RealLine.h"
#include "router/geometry/RealPoint.h"

#include <optional>

namespace marrowick::routing {

// The corner where the legs a -> (past e, e on their left for left true, on
// their right otherwise) and b -> (past e on the other side) meet, each
// touching the circle of radius r about e. None without tangents, or where
// the legs meet outside the stretch between a and b: with a all but on the
// circle its tangent runs nearly square to a -> e, and the two legs then meet
// far behind a, a corner from which the path would run back (a spike).
inline std::optional<geometry::RealPoint> passCorner(const geometry::RealPoint& a, const geometry::RealPoint& b,
                                                     const geometry::RealPoint& e, bool left, double r) {
    const std::optional<geometry::RealPoint> ta = left ? a.leftTangentPoint(e, r) : a.rightTangentPoint(e, r);
    const std::optional<geometry::RealPoint> tb = left ? b.rightTangentPoint(e, r) : b.leftTangentPoint(e, r);
    if (!ta || !tb) return std::nullopt;
    const std::optional<geometry::RealPoint> corner =
        geometry::RealLine(a, *ta).intersection(geometry::RealLine(b, *tb));
    if (!corner || a.scalarProduct(*corner, b) <= 0.0 || b.scalarProduct(*corner, a) <= 0.0) return std::nullopt;
    return corner;
}

} // namespace marrowick::routing
