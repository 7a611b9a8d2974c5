#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Random.h"
#include "router/geometry/SimplePolygonShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Polygons for the tests of simple polygons and areas with holes, and an
// exact point-in-polygon oracle to check them against.
namespace marrowick::geometry::fixtures {

inline ShapePtr box(int x1, int y1, int x2, int y2) { return std::make_shared<const AxisBox>(x1, y1, x2, y2); }

inline SimplePolygonShapePtr polygon(std::vector<IntegerPoint> points) {
    return SimplePolygonShape::fromPolygon(std::span<const IntegerPoint>(points));
}

inline std::int32_t draw(Random& random, std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(high - low + 1)));
}

inline __int128 orientation(IntegerPoint a, IntegerPoint b, IntegerPoint c) {
    return (static_cast<__int128>(b.x) - a.x) * (static_cast<__int128>(c.y) - a.y) -
           (static_cast<__int128>(b.y) - a.y) * (static_cast<__int128>(c.x) - a.x);
}

inline bool onSegment(IntegerPoint p, IntegerPoint a, IntegerPoint b) {
    return orientation(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

inline bool onOutline(IntegerPoint p, const std::vector<IntegerPoint>& polygon) {
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (onSegment(p, polygon[i], polygon[(i + 1) % polygon.size()])) return true;
    return false;
}

// Closed containment by the winding number, exact.
inline bool insideOrOn(IntegerPoint p, const std::vector<IntegerPoint>& polygon) {
    if (onOutline(p, polygon)) return true;
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        IntegerPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.y <= p.y && b.y > p.y && orientation(a, b, p) > 0) ++winding;
        if (a.y > p.y && b.y <= p.y && orientation(a, b, p) < 0) --winding;
    }
    return winding != 0;
}

// Twice the signed area.
inline __int128 doubleArea(const std::vector<IntegerPoint>& polygon) {
    __int128 sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        IntegerPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        sum += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(a.y) * b.x;
    }
    return sum;
}

// An x-monotone axis-parallel polygon with steps on top and bottom: many
// reflex corners, every cut on the grid.
inline std::vector<IntegerPoint> skylinePolygon(Random& random, int columns, std::int32_t size) {
    std::vector<std::int32_t> xs{0};
    for (int i = 0; i < columns; ++i) xs.push_back(xs.back() + draw(random, 1, size));
    std::vector<IntegerPoint> result;
    for (int i = 0; i < columns; ++i) {
        std::int32_t depth = -draw(random, 1, size);
        result.emplace_back(xs[static_cast<std::size_t>(i)], depth);
        result.emplace_back(xs[static_cast<std::size_t>(i) + 1], depth);
    }
    for (int i = columns - 1; i >= 0; --i) {
        std::int32_t height = draw(random, 1, size);
        result.emplace_back(xs[static_cast<std::size_t>(i) + 1], height);
        result.emplace_back(xs[static_cast<std::size_t>(i)], height);
    }
    return result;
}

// A skyline whose steps are 45-degree slopes: hits of axis-parallel rays on
// its edges stay on the grid.
inline std::vector<IntegerPoint> octilinearPolygon(Random& random, int columns, std::int32_t size) {
    std::vector<IntegerPoint> top;
    std::int32_t x = 0;
    std::int32_t h = draw(random, size, 2 * size);
    top.emplace_back(x, h);
    for (int i = 0; i < columns; ++i) {
        x += draw(random, 1, size);
        top.emplace_back(x, h);
        std::int32_t next = draw(random, size, 2 * size);
        x += next > h ? next - h : h - next;
        h = next;
        top.emplace_back(x, h);
    }
    std::vector<IntegerPoint> result{{0, 0}, {x, 0}};
    for (auto it = top.rbegin(); it != top.rend(); ++it) result.push_back(*it);
    return result;
}

// A star-shaped polygon around the origin with corners off any grid of
// slopes: cuts end off the grid and are rounded.
inline std::vector<IntegerPoint> starPolygon(Random& random, int corners, std::int32_t radius) {
    std::vector<IntegerPoint> result;
    for (int i = 0; i < corners; ++i) {
        double angle = (i + 0.2 + 0.6 * random.nextDouble()) * 6.283185307179586 / corners;
        double r = radius * (0.25 + 0.75 * random.nextDouble());
        result.emplace_back(static_cast<std::int32_t>(std::lround(r * std::cos(angle))),
                            static_cast<std::int32_t>(std::lround(r * std::sin(angle))));
    }
    return result;
}

} // namespace marrowick::geometry::fixtures
