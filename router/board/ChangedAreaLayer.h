#pragma once

#include "router/geometry/OctagonBox.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::board {

// The changed region of one layer: the octilinear octagon around every point
// recorded on it, in floating point.
class ChangedAreaLayer {
public:
    ChangedAreaLayer() { reset(); }

    // Empty: every lower bound at the largest int, every upper at the least.
    void reset();
    void addPoint(const geometry::RealPoint& point);
    // Lower bounds rounded down, upper bounds up; EMPTY while nothing was
    // recorded.
    geometry::OctagonBox toOctagon() const;
    // Some point was recorded.
    bool holdsPoints() const;

    double minX, minY, maxX, maxY;
    double minDiff, maxDiff;
    double minSum, maxSum;
};

} // namespace marrowick::board
