/*
 * Implements the operations of integer directions that need other direction types or floating
 * point. Calls taking a Direction first look for its integer form and use the overload for that;
 * otherwise the rational form is compared or both sides become vectors. compareAround and bisector
 * wrap the receiver in a Direction and leave the work to it.
 */
#include "router/geometry/IntegerDirection.h"
#include "router/geometry/TupleText.h"

#include "router/geometry/AngularOrder.h"
#include "router/geometry/Direction.h"
#include "router/geometry/RealPoint.h"

#include <cmath>

namespace marrowick::geometry {

double IntegerDirection::angle() const { return getVector().angle(); }

int IntegerDirection::compareTo(IntegerDirection other) const { return angular::compare(x, y, other.x, other.y); }

int IntegerDirection::compareTo(const RationalDirection& other) const {
    // Widening the integer components lets both operands be compared as big integers, without
    // rounding.
    return angular::compare(BigInteger(x), BigInteger(y), other.x(), other.y());
}

int IntegerDirection::compareTo(const Direction& other) const {
    if (const IntegerDirection* d = other.asInteger()) return compareTo(*d);
    return compareTo(*other.asRational());
}

int IntegerDirection::compareAround(const Direction& y, const Direction& z) const {
    return Direction(*this).compareAround(y, z);
}

IntegerDirection IntegerDirection::bisector(const Direction& other) const {
    return Direction(*this).bisector(other);
}

SignValue IntegerDirection::projectionSign(const Direction& other) const {
    if (const IntegerDirection* d = other.asInteger()) return projectionSign(*d);
    return getVector().projectionSign(other.getVector());
}

LineSide IntegerDirection::sideOf(const Direction& other) const {
    if (const IntegerDirection* d = other.asInteger()) return sideOf(*d);
    return getVector().sideOf(other.getVector());
}

IntegerDirection IntegerDirection::turn45Degree(int n) const {
    using M = IntegerMath;
    // An odd step turns and also stretches by the square root of 2, which keeps the components
    // whole: (1, 0) becomes (1, 1) for n = 1 and (-1, 1) for n = 3. The remainder keeps the sign
    // of n, so -1 reaches the default case.
    switch (n % 8) {
    case 0: return *this;
    case 1: return {M::wrapSub(x, y), M::wrapAdd(x, y)};
    case 2: return {M::wrapNeg(y), x};
    // Widened to 64 bits before negating, because the smallest 32-bit value has no 32-bit
    // negative.
    case 3: return {M::wrap(-static_cast<std::int64_t>(x) - y), M::wrapSub(x, y)};
    case 4: return {M::wrapNeg(x), M::wrapNeg(y)};
    case 5: return {M::wrapSub(y, x), M::wrap(-static_cast<std::int64_t>(x) - y)};
    case 6: return {y, M::wrapNeg(x)};
    case 7: return {M::wrapAdd(x, y), M::wrapSub(y, x)};
    default: return {}; // a negative step count
    }
}

std::string IntegerDirection::toString() const {
    return "direction " + tupleText({std::to_string(x), std::to_string(y)});
}

} // namespace marrowick::geometry
