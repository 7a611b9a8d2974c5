#pragma once

#include "router/geometry/Point.h"

#include <span>
#include <vector>

namespace marrowick::geometry {

// A closed list of corners (the first is not repeated at the end), normalised
// on construction: no corner equals the one before it and no corner lies on
// the line through its two neighbours.
class Polygon {
public:
    explicit Polygon(std::span<const Point> corners);
    explicit Polygon(std::span<const IntegerPoint> corners);

    const std::vector<Point>& corners() const { return corners_; }
    // The corners in reverse order, normalised again.
    Polygon reversed() const;
    // Counter-clockwise turns of the closed outline: 1 for a counter-clockwise
    // simple polygon, -1 for a clockwise one, 0 below two corners.
    int windingNumber() const;

private:
    std::vector<Point> corners_;
};

} // namespace marrowick::geometry
