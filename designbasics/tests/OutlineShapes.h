#pragma once

// Builders of outlines for the outline kernel's tests and benchmarks.

#include "platform/corlow/CBoundaryShape.h"

#include <cmath>
#include <numbers>

namespace shapes {

inline CBoundaryShape Box(int l, int b, int r, int t) {
    return CBoundaryShape(CShape(CBox(l, b, r, t)));
}

inline CBoundaryShape Circle(int x, int y, int radius) {
    return CBoundaryShape(CShape::Circle(CPoint(x, y), radius));
}

// Two half circles joined by straight sides, anticlockwise, the axis at the
// given angle (radians).
inline CBoundaryShape Capsule(int x, int y, int length, int radius, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto at = [&](double u, double v) {
        return CPoint(static_cast<int>(std::lround(x + u * c - v * s)), static_cast<int>(std::lround(y + u * s + v * c)));
    };
    const double h = length / 2.0;
    CShape shape;
    shape.Start(at(-h, -radius));
    shape.LineTo(at(h, -radius));
    shape.ArcTo(at(h, radius), 18000000);
    shape.LineTo(at(-h, radius));
    shape.ArcTo(at(-h, -radius), 18000000);
    shape.SetClosed(true);
    return CBoundaryShape(shape);
}

// A closed polygon through the points.
inline CBoundaryShape Polygon(std::initializer_list<CPoint> points) {
    CShape shape;
    bool first = true;
    for (const CPoint& p : points) {
        if (first) shape.Start(p);
        else shape.LineTo(p);
        first = false;
    }
    shape.Close();
    return CBoundaryShape(shape);
}

inline CBoundaryShape WithCutout(CBoundaryShape outline, const CShape& cutout) {
    outline.AddCutout(cutout);
    return outline;
}

} // namespace shapes
