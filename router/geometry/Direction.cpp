/*
 * Forwards each operation to whichever kind of direction is stored, integer or rational, and wraps
 * the result where the two kinds return different types. Comparison, equality and the conversions
 * from points and angles are built on top of these forwarded calls.
 */
#include "router/geometry/Direction.h"

#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <cmath>

namespace marrowick::geometry {

bool Direction::isNull() const {
    if (const IntegerDirection* d = asInteger()) return d->isNull();
    return asRational()->x().isZero() && asRational()->y().isZero();
}

double Direction::angle() const { return getVector().angle(); }

int Direction::compareTo(const Direction& other) const {
    return visit([&](const auto& self) { return self.compareTo(other); });
}

// Orders y and z by the turn needed from this direction. One that sorts before this is reached
// only after passing the end of the order: with this at 90 degrees, y at 0 and z at 180, z comes
// first and the result is 1.
int Direction::compareAround(const Direction& y, const Direction& z) const {
    int r1 = y.compareTo(*this);
    int r2 = z.compareTo(*this);
    if (r1 < 0 && r2 >= 0) return 1;
    if (r1 >= 0 && r2 < 0) return -1;
    return y.compareTo(z);
}

Vector Direction::getVector() const {
    return visit([](const auto& self) { return Vector(self.getVector()); });
}

bool Direction::isDiagonal() const {
    return visit([](const auto& self) { return self.isDiagonal(); });
}

bool Direction::isOctilinear() const {
    return visit([](const auto& self) { return self.isOctilinear(); });
}

bool Direction::isOrthogonal() const {
    return visit([](const auto& self) { return self.isOrthogonal(); });
}

// Both vectors are scaled to length 1 first, so the longer one does not pull the result towards
// itself; neither may be null. East and north give (1000, 1000), while opposite directions cancel
// to (0, 0).
IntegerDirection Direction::bisector(const Direction& other) const {
    RealPoint v1 = getVector().toFloat(), v2 = other.getVector().toFloat();
    double l1 = v1.length(), l2 = v2.length();
    double sx = v1.x / l1 + v2.x / l2, sy = v1.y / l1 + v2.y / l2;
    IntegerVector v{IntegerMath::roundViaLong(sx * 1000), IntegerMath::roundViaLong(sy * 1000)};
    return v.toDirection();
}

Direction Direction::negate() const {
    return visit([](const auto& self) { return Direction(self.negate()); });
}

SignValue Direction::projectionSign(const Direction& other) const {
    return visit([&](const auto& self) { return self.projectionSign(other); });
}

LineSide Direction::sideOf(const Direction& other) const {
    return visit([&](const auto& self) { return self.sideOf(other); });
}

Direction Direction::turn45Degree(int n) const {
    return visit([&](const auto& self) { return Direction(self.turn45Degree(n)); });
}

std::optional<Direction> Direction::fromPoints(const Point& a, const Point& b) {
    if (a == b) return std::nullopt;
    return b.difference(a).toDirection();
}

Direction Direction::fromVector(const Vector& v) { return v.toDirection(); }

IntegerDirection Direction::fromAngle(double angle) {
    // For 60 degrees this gives (5000, 8660), which reduces to (250, 433).
    IntegerVector v{IntegerMath::roundViaLong(std::cos(angle) * 10000), IntegerMath::roundViaLong(std::sin(angle) * 10000)};
    return v.toDirection();
}

bool Direction::equals(const Direction& a, const Direction& b) {
    // Null is handled apart because it has no side or projection to compare.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Opposite directions are on one line too; only the projection sign tells east from west.
    return a.sideOf(b) == LineSide::ON_LINE && a.projectionSign(b) == SignValue::POSITIVE;
}

std::string Direction::toString() const {
    return visit([](const auto& self) { return self.toString(); });
}

} // namespace marrowick::geometry
