#pragma once

#include "router/geometry/ExactVector.h"
#include "router/geometry/IntegerVector.h"

#include <string>
#include <variant>

namespace marrowick::geometry {

// A vector of either kind: integer (no heap, the common case) or exact.
// Binary operations dispatch on both operands.
class Vector {
public:
    constexpr Vector() : v_(IntegerVector{}) {}
    constexpr Vector(IntegerVector v) : v_(v) {}
    Vector(ExactVector v) : v_(std::move(v)) {}

    static const Vector ZERO;

    bool isInteger() const { return v_.index() == 0; }
    bool isExact() const { return v_.index() == 1; }
    // Null when the vector is of the other kind.
    const IntegerVector* asInteger() const { return std::get_if<IntegerVector>(&v_); }
    const ExactVector* asExact() const { return std::get_if<ExactVector>(&v_); }
    // The exact form of either kind.
    ExactVector toExact() const;

    // Same kind and same value.
    friend bool operator==(const Vector& a, const Vector& b) { return a.v_ == b.v_; }

    Vector add(const Vector& v) const;
    Point addTo(const Point& p) const;
    double angle() const;
    double angleTo(const Vector& v) const;
    Vector changeLength(double len) const;
    double cosAngle(const Vector& v) const;
    bool isDiagonal() const;
    bool isOctilinear() const;
    bool isOrthogonal() const;
    bool isZero() const;
    double length() const;
    Vector mirrorAtXAxis() const;
    Vector mirrorAtYAxis() const;
    Vector negate() const;
    SignValue projectionSign(const Vector& v) const;
    double scalarProduct(const Vector& v) const;
    LineSide sideOf(const Vector& v) const;
    RealPoint toFloat() const;
    Direction toDirection() const;
    Vector turn90Degree(int n) const;
    std::string toString() const;

    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), v_);
    }

private:
    std::variant<IntegerVector, ExactVector> v_;
};

} // namespace marrowick::geometry
