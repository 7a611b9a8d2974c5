#pragma once

// Builders of outlines for the outline kernel's tests and benchmarks.

#include "platform/corlow/CBoundaryShape.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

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

// A track given by its four corners as a router leaves it: side, half-circle
// end, side, half-circle end.
inline CBoundaryShape Track(CPoint a, CPoint b, CPoint c, CPoint d) {
    CShape s;
    s.Start(a);
    s.LineTo(b);
    s.ArcTo(c, 18000000);
    s.LineTo(d);
    s.ArcTo(a, 18000000);
    s.SetClosed(true);
    return CBoundaryShape(s);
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

// Copper as a router leaves it: chains of tracks (capsules of 0.25 mm width
// joined end to end, turning by 45 degrees now and then) from a pad to a
// round pad, on a board of 100 x 100 mm. n outlines in all, from the seed.
inline std::vector<CBoundaryShape> RoutedLayer(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> at(0, 10000000), length(50000, 800000), turn(0, 7), chain(3, 9);
    std::vector<CBoundaryShape> copper;
    while (static_cast<int>(copper.size()) < n) {
        int x = at(rng), y = at(rng);
        copper.push_back(Box(x - 30000, y - 30000, x + 30000, y + 30000));
        int direction = turn(rng);
        for (int k = chain(rng); k > 0 && static_cast<int>(copper.size()) < n; --k) {
            const double a = direction * std::numbers::pi / 4;
            const int l = length(rng);
            const int nx = x + static_cast<int>(std::lround(l * std::cos(a)));
            const int ny = y + static_cast<int>(std::lround(l * std::sin(a)));
            copper.push_back(Capsule((x + nx) / 2, (y + ny) / 2, l, 12500, a));
            x = nx;
            y = ny;
            direction = (direction + (turn(rng) % 3) - 1 + 8) % 8;
        }
        if (static_cast<int>(copper.size()) < n) copper.push_back(Circle(x, y, 35000));
    }
    return copper;
}

} // namespace shapes
