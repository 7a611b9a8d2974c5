#pragma once

#include "router/geometry/BigInteger.h"

#include <cstdint>

namespace marrowick::geometry {

// Board coordinates are 32-bit integers expected within +-LIMIT; values beyond
// are reported where integer points are made, and kept.
struct CoordinateLimits {
    static constexpr std::int32_t LIMIT = 33554432; // 2^25
    static inline const BigInteger LIMIT_BIG{LIMIT};
    static constexpr double SQRT2 = 1.4142135623730951;

    static constexpr bool isWithin(std::int64_t v) { return v >= -LIMIT && v <= LIMIT; }
};

} // namespace marrowick::geometry
