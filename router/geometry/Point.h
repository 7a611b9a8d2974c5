#pragma once

#include "router/geometry/ExactPoint.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Vector.h"

#include <cstddef>
#include <string>
#include <variant>

namespace marrowick::geometry {

// A point of either kind: integer (no heap, the common case) or exact
// rational. Binary operations dispatch on both operands.
class Point {
public:
    constexpr Point() : p_(IntegerPoint{}) {}
    constexpr Point(IntegerPoint p) : p_(p) {}
    Point(ExactPoint p) : p_(std::move(p)) {}

    // The integer point (0, 0).
    static const Point ZERO;

    bool isInteger() const { return p_.index() == 0; }
    bool isExact() const { return p_.index() == 1; }
    // Null when the point is of the other kind.
    const IntegerPoint* asInteger() const { return std::get_if<IntegerPoint>(&p_); }
    const ExactPoint* asExact() const { return std::get_if<ExactPoint>(&p_); }
    ExactPoint toExact() const;

    // Same kind and equal coordinates (an integer point never equals an exact
    // point, even at the same place).
    friend bool operator==(const Point& a, const Point& b) { return a.p_ == b.p_; }
    std::size_t hash() const;

    int compareX(const Point& p) const;
    int compareY(const Point& p) const;
    // Ascending x, then y; exact for rational points.
    int compareTo(const Point& p) const;
    // this - p: integer when both are integer points, exact otherwise.
    Vector difference(const Point& p) const;
    bool isInside(const AxisBox& box) const;
    bool isInfinite() const;
    Point mirrorAtXAxis(const Point& centre) const;
    Point mirrorAtYAxis(const Point& centre) const;
    Direction perpendicularDirectionTo(const Line& l) const;
    Point projectionOnLine(const Line& l) const;
    // LEFT when this point lies left of the line's direction (the negation of
    // Line::sideOf).
    LineSide sideOf(const Line& l) const;
    LineSide sideOf(const Point& a, const Point& b) const;
    AxisBox boundingBox() const;
    OctagonBox boundingOctagon() const;
    RealPoint toFloat() const;
    Point translateBy(const Vector& v) const;
    Point turn90Degree(int n, const Point& pivot) const;
    std::string toString() const;

    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), p_);
    }

private:
    std::variant<IntegerPoint, ExactPoint> p_;
};

} // namespace marrowick::geometry
