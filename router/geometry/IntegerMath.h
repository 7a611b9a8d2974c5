#pragma once

#include "router/geometry/BigInteger.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace marrowick::geometry {

// An exact homogeneous triple (x, y, z) standing for (x/z, y/z).
using ExactTriple = std::array<BigInteger, 3>;

// Integer helpers of the geometry kernel, including the explicit wrap-around
// and saturating conversions that board arithmetic relies on (plain casts and
// overflowing int arithmetic would be undefined behaviour in C++).
class IntegerMath {
public:
    // Greatest common divisor of a and b read as unsigned 32-bit values;
    // gcd(0, b) = b, gcd(a, 0) = a.
    static std::uint32_t gcd(std::uint32_t a, std::uint32_t b);

    // p + q, not reduced; the common-denominator shortcut only for equal z.
    static ExactTriple addHomogeneous(const ExactTriple& p, const ExactTriple& q);

    // a*d - b*c: zero exactly when a/b equals c/d.
    static BigInteger crossDifference(const BigInteger& a, const BigInteger& b, const BigInteger& c,
                                      const BigInteger& d) {
        return a * d - b * c;
    }

    // Two's complement 32-bit arithmetic.
    static constexpr std::int32_t wrap(std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    }
    static constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
        return wrap(static_cast<std::int64_t>(a) + b);
    }
    static constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
        return wrap(static_cast<std::int64_t>(a) - b);
    }
    static constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
        return wrap(static_cast<std::int64_t>(a) * b);
    }
    static constexpr std::int32_t wrapNeg(std::int32_t a) { return wrap(-static_cast<std::int64_t>(a)); }
    // |a| as a 32-bit value; |-2^31| stays -2^31.
    static constexpr std::int32_t wrapAbs(std::int32_t a) { return a < 0 ? wrapNeg(a) : a; }

    // Double to int towards zero, saturating at the limits, NaN to 0.
    static std::int32_t saturatingInt(double v) {
        if (std::isnan(v)) return 0;
        if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
        if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(v);
    }
    // Double to 64-bit integer towards zero, saturating, NaN to 0.
    static std::int64_t saturatingLong(double v) {
        if (std::isnan(v)) return 0;
        if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
        if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(v);
    }
    // floor(v + 0.5) through a 64-bit integer of which the low 32 bits are kept.
    static std::int32_t roundViaLong(double v) { return wrap(saturatingLong(std::floor(v + 0.5))); }
    // floor(v + 0.5) converted to int, saturating.
    static std::int32_t roundSaturating(double v) { return saturatingInt(std::floor(v + 0.5)); }
    static std::int32_t floorSaturating(double v) { return saturatingInt(std::floor(v)); }
    static std::int32_t ceilSaturating(double v) { return saturatingInt(std::ceil(v)); }
};

} // namespace marrowick::geometry
