/*
 * Rounding, angle and point helpers. Sums and differences are taken in long long, so operands near
 * the ends of int do not overflow.
 */
#include "protelimport/entry/ImportHelpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace protel {

int Round(double value) {
    // 2.5 gives floor(3.0) = 3 and -2.5 gives trunc(-3.0) = -3. A NaN fails the first range test
    // below, which is negated for such cases, and comes back as the largest int.
    const double rounded = value >= 0 ? std::floor(value + 0.5) : std::trunc(value - 0.5);
    // The conversion of a value beyond int is undefined: clamp it instead.
    if (!(rounded < 2147483648.0)) return std::numeric_limits<int>::max();
    if (!(rounded >= -2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

CAngle AngleSum(const CAngle& a, const CAngle& b) {
    return CAngle(CAngle::Normalized(static_cast<long long>(a.Value()) + b.Value()));
}

CAngle AngleDifference(const CAngle& a, const CAngle& b) {
    return CAngle(CAngle::Normalized(static_cast<long long>(a.Value()) - b.Value()));
}

bool NearPoints(const CPoint& a, const CPoint& b, int tolerance) {
    return std::llabs(static_cast<long long>(a.x) - b.x) <= tolerance &&
           std::llabs(static_cast<long long>(a.y) - b.y) <= tolerance;
}

bool EqualPoints(const CPoint& a, const CPoint& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace protel
