#pragma once

#include <cstdint>

// A point in database units: two signed 32-bit coordinates. Products and
// squared lengths are taken in 64 bits by the callers.
class CPoint {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}

    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
    constexpr CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }

    int x = 0;
    int y = 0;
};

// A real-valued point, such as the centre of an arc.
class CLargePoint {
public:
    constexpr CLargePoint() = default;
    constexpr CLargePoint(double px, double py) : x(px), y(py) {}
    explicit constexpr CLargePoint(const CPoint& p) : x(p.x), y(p.y) {}

    constexpr bool operator==(const CLargePoint&) const = default;

    double x = 0.0;
    double y = 0.0;
};
