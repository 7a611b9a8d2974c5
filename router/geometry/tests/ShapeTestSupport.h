#pragma once

// Builders and brute-force oracles for the tests of the convex shapes.

#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Line.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace marrowick::geometry::shapetest {

// The closed region of the left half-planes, point by point: no line sees p
// outside.
inline bool insideAll(const std::vector<Line>& lines, IntegerPoint p) {
    for (const Line& l : lines)
        if (l.sideOf(p) == LineSide::LEFT) return false;
    return true;
}

inline bool contains(const ConvexPolygonShape& shape, IntegerPoint p) { return shape.contains(Point(p)); }

// Calls f for every lattice point of the square [-r, r]^2.
inline void forLattice(int r, const std::function<void(IntegerPoint)>& f) {
    for (int x = -r; x <= r; ++x)
        for (int y = -r; y <= r; ++y) f(IntegerPoint(x, y));
}

// The first lattice point of [-r, r]^2 where the predicate fails, as text.
inline std::string firstFailure(int r, const std::function<bool(IntegerPoint)>& ok) {
    for (int x = -r; x <= r; ++x)
        for (int y = -r; y <= r; ++y)
            if (!ok(IntegerPoint(x, y))) return IntegerPoint(x, y).toString();
    return {};
}

inline int uniform(Random& random, int low, int high) {
    return low + static_cast<int>(random.below(static_cast<std::uint64_t>(high - low + 1)));
}

// A random line through two lattice points of [-r, r]^2.
inline Line randomLine(Random& random, int r) {
    for (;;) {
        IntegerPoint a(uniform(random, -r, r), uniform(random, -r, r));
        IntegerPoint b(uniform(random, -r, r), uniform(random, -r, r));
        if (!(a == b)) return Line(a, b);
    }
}

// A random line whose closed half-plane holds the origin.
inline Line randomLineAroundOrigin(Random& random, int r) {
    Line l = randomLine(random, r);
    return l.sideOf(IntegerPoint(0, 0)) == LineSide::LEFT ? l.opposite() : l;
}

// A random octilinear line through a lattice point of [-r, r]^2.
inline Line randomOctilinearLine(Random& random, int r) {
    static const IntegerDirection directions[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    IntegerPoint a(uniform(random, -r, r), uniform(random, -r, r));
    return Line(a, Direction(directions[random.below(8)]));
}

inline AxisBox randomBox(Random& random, int r) {
    int x1 = uniform(random, -r, r), x2 = uniform(random, -r, r);
    int y1 = uniform(random, -r, r), y2 = uniform(random, -r, r);
    return AxisBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// A random normalised octagon (the octagon of a box with cut corners).
inline OctagonBox randomOctagon(Random& random, int r) {
    AxisBox box = randomBox(random, r);
    OctagonBox o = box.toOctagon();
    int cut = std::max(1, r / 2);
    return OctagonBox(o.minX(), o.minY(), o.maxX(), o.maxY(), o.minDiff() + uniform(random, 0, cut),
                      o.maxDiff() - uniform(random, 0, cut), o.minSum() + uniform(random, 0, cut),
                      o.maxSum() - uniform(random, 0, cut))
        .normalize();
}

// A random line-bounded shape of a few lines around the origin.
inline LineBoundedShapePtr randomLineBounded(Random& random, int r, int lineCount) {
    std::vector<Line> lines;
    for (int i = 0; i < lineCount; ++i) lines.push_back(randomLineAroundOrigin(random, r));
    return LineBoundedShape::fromBorderLines(std::move(lines));
}

// A random convex shape of any of the three classes.
inline ConvexPolygonShapePtr randomConvex(Random& random, int r) {
    switch (random.below(3)) {
    case 0: return std::make_shared<const AxisBox>(randomBox(random, r));
    case 1: return std::make_shared<const OctagonBox>(randomOctagon(random, r));
    default: return randomLineBounded(random, r, uniform(random, 3, 7));
    }
}

// The seed of a property test, printed with every failure.
#define SHAPE_SEED(seed) SCOPED_TRACE(::testing::Message() << "seed " << (seed))

} // namespace marrowick::geometry::shapetest
