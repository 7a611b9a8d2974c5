/*
 * Carries out vector operations by forwarding them to the integer or exact vector that the variant
 * holds. visit selects the kind of the left operand; a binary operation passes the right one on as
 * a whole Vector, leaving its kind to the method called. Results that are vectors or directions
 * are wrapped in the common type again, because std::visit needs the same return type from both
 * branches. No operand is changed: results are returned by value.
 */
#include "router/geometry/Vector.h"

#include "router/geometry/Direction.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::geometry {

// constinit forces initialization at compile time, so static initializers elsewhere can use ZERO
// whatever order they run in. It is of the integer kind, so an exact zero does not compare equal
// to it with ==.
constinit const Vector Vector::ZERO{IntegerVector{0, 0}};

ExactVector Vector::toExact() const {
    if (const IntegerVector* v = asInteger()) return ExactVector(*v);
    // The variant has just two alternatives, so once asInteger is null, asExact points to the
    // value to copy.
    return *asExact();
}

Vector Vector::add(const Vector& v) const {
    return visit([&](const auto& self) { return Vector(self.add(v)); });
}

// The point does the work and gets the whole vector, so its kind is not resolved here.
Point Vector::addTo(const Point& p) const { return p.translateBy(*this); }

double Vector::angle() const {
    return visit([](const auto& self) { return self.angle(); });
}

double Vector::angleTo(const Vector& v) const {
    return visit([&](const auto& self) { return self.angleTo(v); });
}

Vector Vector::changeLength(double len) const {
    return visit([&](const auto& self) { return Vector(self.changeLength(len)); });
}

double Vector::cosAngle(const Vector& v) const {
    return visit([&](const auto& self) { return self.cosAngle(v); });
}

bool Vector::isDiagonal() const {
    return visit([](const auto& self) { return self.isDiagonal(); });
}

bool Vector::isOctilinear() const {
    return visit([](const auto& self) { return self.isOctilinear(); });
}

bool Vector::isOrthogonal() const {
    return visit([](const auto& self) { return self.isOrthogonal(); });
}

bool Vector::isZero() const {
    return visit([](const auto& self) { return self.isZero(); });
}

double Vector::length() const {
    return visit([](const auto& self) { return self.length(); });
}

Vector Vector::mirrorAtXAxis() const {
    return visit([](const auto& self) { return Vector(self.mirrorAtXAxis()); });
}

Vector Vector::mirrorAtYAxis() const {
    return visit([](const auto& self) { return Vector(self.mirrorAtYAxis()); });
}

Vector Vector::negate() const {
    return visit([](const auto& self) { return Vector(self.negate()); });
}

SignValue Vector::projectionSign(const Vector& v) const {
    return visit([&](const auto& self) { return self.projectionSign(v); });
}

double Vector::scalarProduct(const Vector& v) const {
    return visit([&](const auto& self) { return self.scalarProduct(v); });
}

LineSide Vector::sideOf(const Vector& v) const {
    return visit([&](const auto& self) { return self.sideOf(v); });
}

RealPoint Vector::toFloat() const {
    return visit([](const auto& self) { return self.toFloat(); });
}

Direction Vector::toDirection() const {
    return visit([](const auto& self) { return Direction(self.toDirection()); });
}

Vector Vector::turn90Degree(int n) const {
    return visit([&](const auto& self) { return Vector(self.turn90Degree(n)); });
}

std::string Vector::toString() const {
    return visit([](const auto& self) { return self.toString(); });
}

} // namespace marrowick::geometry
