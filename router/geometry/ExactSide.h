#pragma once

#include <cstdint>
#include <optional>

namespace marrowick::geometry::exact {

// The sign of cross(u, (X/z - ax, Y/z - ay)) for z > 0, in 128-bit
// arithmetic; none when an intermediate value would overflow. Positive means
// the rational point lies left of the direction u taken from (ax, ay).
inline std::optional<int> crossSign(std::int64_t ax, std::int64_t ay, std::int64_t ux, std::int64_t uy, __int128 X,
                                    __int128 Y, __int128 z) {
    __int128 sx, sy, vx, vy, p, q, cross;
    if (__builtin_mul_overflow(static_cast<__int128>(ax), z, &sx) ||
        __builtin_mul_overflow(static_cast<__int128>(ay), z, &sy) || __builtin_sub_overflow(X, sx, &vx) ||
        __builtin_sub_overflow(Y, sy, &vy) || __builtin_mul_overflow(static_cast<__int128>(ux), vy, &p) ||
        __builtin_mul_overflow(static_cast<__int128>(uy), vx, &q) || __builtin_sub_overflow(p, q, &cross))
        return std::nullopt;
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

} // namespace marrowick::geometry::exact
