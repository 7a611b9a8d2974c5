#include "router/geometry/Polygon.h"

#include "router/geometry/Diagnostics.h"

#include <cmath>

namespace marrowick::geometry {

namespace {

// Drops every corner equal to the one before it and every corner on the line
// through its two neighbours, repeating until nothing changes. One pass with a
// stack gives the same list: the corners kept so far never hold a collinear
// triple, so the first such triple always ends at the next corner.
std::vector<Point> normalizedCorners(std::span<const Point> corners) {
    std::vector<Point> kept;
    kept.reserve(corners.size());
    for (const Point& c : corners) {
        if (!kept.empty() && kept.back() == c) continue;
        while (kept.size() >= 2 && kept.back().sideOf(kept[kept.size() - 2], c) == LineSide::ON_LINE) {
            kept.pop_back();
        }
        if (!kept.empty() && kept.back() == c) continue;
        kept.push_back(c);
    }
    return kept;
}

} // namespace

Polygon::Polygon(std::span<const Point> corners) : corners_(normalizedCorners(corners)) {}

Polygon::Polygon(std::span<const IntegerPoint> corners) {
    std::vector<Point> points(corners.begin(), corners.end());
    corners_ = normalizedCorners(points);
}

Polygon Polygon::reversed() const {
    std::vector<Point> points(corners_.rbegin(), corners_.rend());
    return Polygon(std::span<const Point>(points));
}

int Polygon::windingNumber() const {
    std::size_t n = corners_.size();
    if (n < 2) return 0;
    if (corners_[n - 1] == corners_[0]) --n;
    if (n < 2) return 0;
    double sum = 0.0;
    Vector previous = corners_[0].difference(corners_[n - 1]);
    for (std::size_t i = 0; i < n; ++i) {
        Vector edge = corners_[(i + 1) % n].difference(corners_[i]);
        sum += previous.angleTo(edge);
        previous = edge;
    }
    double turns = sum / 6.283185307179586;
    if (std::abs(turns) < 0.5) Diagnostics::line("geometry: polygon outline does not turn around once");
    return static_cast<int>(std::floor(turns + 0.5));
}

} // namespace marrowick::geometry
