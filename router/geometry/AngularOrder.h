#pragma once

#include "router/geometry/BigInteger.h"

#include <cstdint>

namespace marrowick::geometry::angular {

// The angular order of direction vectors counter-clockwise from east, angles
// in [0, 2 pi). The null vector takes the place of east in every role, so the
// order is a strict weak order that sorting may rely on.

// 0 for the half-plane y > 0 with the +x axis, 1 for y < 0 with the -x axis.
template <typename T>
inline int halfPlane(const T& x, const T& y) {
    if (y > 0 || (y == 0 && x > 0)) return 0;
    return 1;
}

inline int sign(__int128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// 1, 0 or -1 as (ax, ay) comes after, with or before (bx, by).
inline int compare(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    if (ax == 0 && ay == 0) ax = 1; // the null vector lies on the +x axis
    if (bx == 0 && by == 0) bx = 1;
    int ha = halfPlane(ax, ay), hb = halfPlane(bx, by);
    if (ha != hb) return ha < hb ? -1 : 1;
    // cross(b, a) > 0: a lies counter-clockwise of b within the half-plane.
    return sign(static_cast<__int128>(bx) * ay - static_cast<__int128>(by) * ax);
}

inline int compare(const BigInteger& ax, const BigInteger& ay, const BigInteger& bx, const BigInteger& by) {
    if (ax.isZero() && ay.isZero()) return compare(BigInteger(1), BigInteger(0), bx, by);
    if (bx.isZero() && by.isZero()) return compare(ax, ay, BigInteger(1), BigInteger(0));
    int ha = halfPlane(ax.signum(), ay.signum()), hb = halfPlane(bx.signum(), by.signum());
    if (ha != hb) return ha < hb ? -1 : 1;
    return (bx * ay - by * ax).signum();
}

} // namespace marrowick::geometry::angular
