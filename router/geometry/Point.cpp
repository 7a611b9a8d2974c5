/*
 * Carries out point operations by looking at which kind each operand holds. Unary operations
 * forward to the held point through visit. Binary ones use the integer code when both sides are
 * integer; for mixed pairs they either widen this point with toExact or let the exact side do the
 * work.
 */
#include "router/geometry/Point.h"

#include "router/geometry/Direction.h"
#include "router/geometry/Line.h"
#include "router/geometry/RealPoint.h"

#include <functional>

namespace marrowick::geometry {

// Constant-initialized, so initializers of other static objects can read it whatever the order in
// which they run.
constinit const Point Point::ZERO{IntegerPoint{}};

ExactPoint Point::toExact() const {
    if (const IntegerPoint* p = asInteger()) return ExactPoint(*p);
    return *asExact();
}

std::size_t Point::hash() const {
    // Both coordinates pass through uint32 before being joined, x in the upper half. Without that
    // step a negative y would sign-extend over x: y = -1 must fill only the lower 32 bits.
    if (const IntegerPoint* p = asInteger())
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p->x)) << 32) |
                                          static_cast<std::uint32_t>(p->y));
    // Equal exact points may differ by a common factor: hash the reduced form.
    const ExactPoint& e = *asExact();
    BigInteger g = BigInteger::gcd(BigInteger::gcd(e.x(), e.y()), e.z());
    // The gcd is zero only when x, y and z are all zero; dividing by 1 instead avoids a division
    // by zero below.
    if (g.isZero()) g = 1;
    std::size_t h = std::hash<double>()((e.x() / g).toDouble());
    h = h * 31 + std::hash<double>()((e.y() / g).toDouble());
    return h * 31 + std::hash<double>()((e.z() / g).toDouble());
}

int Point::compareX(const Point& p) const {
    const IntegerPoint* a = asInteger();
    const IntegerPoint* b = p.asInteger();
    if (a && b) return a->compareX(*b);
    // The exact side makes the comparison, so the sign is flipped back. For x = 2 against 5/2 the
    // exact point reports a positive result, and this returns a negative one.
    if (a) return -p.asExact()->compareX(*a);
    if (b) return asExact()->compareX(*b);
    return asExact()->compareX(*p.asExact());
}

int Point::compareY(const Point& p) const {
    const IntegerPoint* a = asInteger();
    const IntegerPoint* b = p.asInteger();
    if (a && b) return a->compareY(*b);
    if (a) return -p.asExact()->compareY(*a);
    if (b) return asExact()->compareY(*b);
    return asExact()->compareY(*p.asExact());
}

int Point::compareTo(const Point& p) const {
    int c = compareX(p);
    return c != 0 ? c : compareY(p);
}

Vector Point::difference(const Point& p) const {
    const IntegerPoint* a = asInteger();
    const IntegerPoint* b = p.asInteger();
    if (a && b) return a->difference(*b);
    if (b) return asExact()->difference(*b);
    return toExact().difference(*p.asExact());
}

bool Point::isInfinite() const { return isExact() && asExact()->isInfinite(); }

namespace {
bool isIntegerPair(const Point& a, const Point& b) { return a.isInteger() && b.isInteger(); }
} // namespace

Point Point::mirrorAtXAxis(const Point& centre) const {
    if (isIntegerPair(*this, centre)) return asInteger()->mirrorAtXAxis(*centre.asInteger());
    return toExact().mirrorAtXAxis(centre);
}

Point Point::mirrorAtYAxis(const Point& centre) const {
    if (isIntegerPair(*this, centre)) return asInteger()->mirrorAtYAxis(*centre.asInteger());
    return toExact().mirrorAtYAxis(centre);
}

Direction Point::perpendicularDirectionTo(const Line& l) const {
    // Two steps of 45 degrees make a right angle, and six make 270 degrees, the opposite
    // perpendicular. A point on the line has no direction towards it and gets the null direction.
    switch (sideOf(l)) {
    case LineSide::RIGHT: return l.direction().turn45Degree(2);
    case LineSide::LEFT: return l.direction().turn45Degree(6);
    case LineSide::ON_LINE: break;
    }
    return Direction::DIRECTION_NULL;
}

Point Point::projectionOnLine(const Line& l) const {
    return visit([&](const auto& self) { return Point(self.projectionOnLine(l)); });
}

LineSide Point::sideOf(const Line& l) const {
    return visit([&](const auto& self) { return self.sideOf(l.a(), l.b()); });
}

LineSide Point::sideOf(const Point& a, const Point& b) const {
    const IntegerPoint* ia = a.asInteger();
    const IntegerPoint* ib = b.asInteger();
    if (ia && ib) return visit([&](const auto& self) { return self.sideOf(*ia, *ib); });
    // With an exact a or b, the test moves to vectors starting at a; difference copes with each
    // mix of kinds.
    return difference(a).sideOf(b.difference(a));
}

RealPoint Point::toFloat() const {
    return visit([](const auto& self) { return self.toFloat(); });
}

Point Point::translateBy(const Vector& v) const {
    // Returning early also keeps the kind: an integer point moved by an exact zero vector stays
    // integer, which matters because equality tells the kinds apart.
    if (v.isZero()) return *this;
    // The explicit return type is needed because std::visit requires the same result type for both
    // kinds of point.
    return visit([&](const auto& self) -> Point {
        if (const IntegerVector* iv = v.asInteger()) return self.translateBy(*iv);
        return self.translateBy(*v.asExact());
    });
}

Point Point::turn90Degree(int n, const Point& pivot) const {
    if (isIntegerPair(*this, pivot)) return asInteger()->turn90Degree(n, *pivot.asInteger());
    return toExact().turn90Degree(n, pivot);
}

std::string Point::toString() const {
    return visit([](const auto& self) { return self.toString(); });
}

} // namespace marrowick::geometry
