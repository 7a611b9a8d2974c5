/*
 * Answers angle, ordering and side questions for directions with BigInteger components. Comparing
 * two directions goes straight to angular::compare on the components, projection and side tests go
 * through the exact vector, and compareAround and bisector wrap the value in a Direction to reuse
 * its logic.
 */
#include "router/geometry/RationalDirection.h"
#include "router/geometry/TupleText.h"

#include "router/geometry/AngularOrder.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::geometry {

double RationalDirection::angle() const { return getVector().angle(); }

// The integer components are widened to BigInteger, so the comparison needs no narrowing of this
// direction.
int RationalDirection::compareTo(IntegerDirection other) const {
    return angular::compare(x_, y_, BigInteger(other.x), BigInteger(other.y));
}

int RationalDirection::compareTo(const RationalDirection& other) const {
    return angular::compare(x_, y_, other.x_, other.y_);
}

int RationalDirection::compareTo(const Direction& other) const {
    // A null asInteger() selects the rational form, whose pointer is dereferenced untested: a
    // Direction has to hold one of the two.
    if (const IntegerDirection* d = other.asInteger()) return compareTo(*d);
    return compareTo(*other.asRational());
}

int RationalDirection::compareAround(const Direction& y, const Direction& z) const {
    return Direction(*this).compareAround(y, z);
}

ExactVector RationalDirection::getVector() const { return {x_, y_, 1}; }

IntegerDirection RationalDirection::bisector(const Direction& other) const {
    return Direction(*this).bisector(other);
}

SignValue RationalDirection::projectionSign(const Direction& other) const {
    return getVector().projectionSign(other.getVector());
}

LineSide RationalDirection::sideOf(const Direction& other) const { return getVector().sideOf(other.getVector()); }

RationalDirection RationalDirection::turn45Degree(int) const {
    Diagnostics::line("RationalDirection.turn45Degree: not supported for rational directions");
    return *this;
}

std::string RationalDirection::toString() const {
    return "direction " + tupleText({x_.toString(), y_.toString()});
}

} // namespace marrowick::geometry
