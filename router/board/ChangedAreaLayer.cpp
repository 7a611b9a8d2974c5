/*
 * Gathers points into four running ranges, x, y, x - y and x + y, which together bound an octagon.
 * The ranges start inverted, so the first point sets both ends of each, and a range still inverted
 * marks the layer as empty.
 */
#include "router/board/ChangedAreaLayer.h"

#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

constexpr double LOWEST_START = 2147483647.0;
constexpr double HIGHEST_START = -2147483648.0;

// Holds for NaN too: an undecided comparison counts as empty.
bool emptyRange(double low, double high) { return !(high >= low); }

} // namespace

void ChangedAreaLayer::reset() {
    minX = minY = minDiff = minSum = LOWEST_START;
    maxX = maxY = maxDiff = maxSum = HIGHEST_START;
}

void ChangedAreaLayer::addPoint(const geometry::RealPoint& point) {
    const double x = point.x;
    const double y = point.y;
    // The old bound comes first on purpose: std::min and std::max then keep it when the new value
    // is NaN.
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    minDiff = std::min(minDiff, x - y);
    maxDiff = std::max(maxDiff, x - y);
    minSum = std::min(minSum, x + y);
    maxSum = std::max(maxSum, x + y);
}

bool ChangedAreaLayer::holdsPoints() const {
    return !(emptyRange(minX, maxX) || emptyRange(minY, maxY) || emptyRange(minDiff, maxDiff) ||
             emptyRange(minSum, maxSum));
}

geometry::OctagonBox ChangedAreaLayer::toOctagon() const {
    if (!holdsPoints()) return geometry::OctagonBox::EMPTY;
    using M = geometry::IntegerMath;
    // Rounding outwards keeps each point inside: (10.2, 3.5) alone gives x 10 to 11, y 3 to 4, x -
    // y 6 to 7 and x + y 13 to 14.
    return geometry::OctagonBox(M::floorSaturating(minX), M::floorSaturating(minY), M::ceilSaturating(maxX),
                                M::ceilSaturating(maxY), M::floorSaturating(minDiff), M::ceilSaturating(maxDiff),
                                M::floorSaturating(minSum), M::ceilSaturating(maxSum));
}

} // namespace marrowick::board
