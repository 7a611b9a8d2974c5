#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"
#include "platform/pellan/PointFunctions.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

// Rounding and tolerance helpers shared by the outline kernel and the
// clearance geometry.

// The nearest integer, halves away from zero (exact at the half: no
// truncation of d + 0.5, which goes wrong just below a half).
inline long Round(double d) {
    return std::lround(d);
}

inline CAngle AngleSum(CAngle a, CAngle b) {
    return CAngle(CAngle::Normalized(static_cast<long long>(a.Value()) + b.Value()));
}

inline CAngle AngleDifference(CAngle a, CAngle b) {
    return CAngle(CAngle::Normalized(static_cast<long long>(a.Value()) - b.Value()));
}

// A square window, not a circle.
inline bool PointsWithin(const CPoint& p, const CPoint& q, long tol) {
    return std::llabs(static_cast<long long>(p.x) - q.x) <= tol && std::llabs(static_cast<long long>(p.y) - q.y) <= tol;
}

// The short way round the circle.
inline bool AnglesWithin(CAngle a, CAngle b, long tol) {
    long long d = std::llabs(static_cast<long long>(a.Value()) - b.Value());
    if (d > CAngle::kHalfTurn) d = CAngle::kFullTurn - d;
    return d <= tol;
}

inline CAngle PerpendicularAngle(CAngle a, bool plus) {
    return AngleSum(a, CAngle(plus ? CAngle::kQuarterTurn : -CAngle::kQuarterTurn));
}

inline long RoundedDistance(const CPoint& a, const CPoint& b) {
    return Round(PointLargeDistance(a, b));
}

// Whether b lies on the given side of a: collinear either way counts as both.
inline bool IsOnSide(bool side, CAngle a, CAngle b) {
    const int d = AngleDifference(a, b).Value();
    if (d == 0 || d == CAngle::kHalfTurn) return true;
    return side == (d < CAngle::kHalfTurn);
}

inline bool PointEquals(const CPoint& p, long x, long y) {
    return p.x == x && p.y == y;
}

// Asks for the object some steps ahead in a walk over pointers to objects
// scattered over the heap (a large graph's vertices), so that it is on its
// way by the time the walk gets there.
template <typename T>
inline void PrefetchAhead(const std::vector<T*>& items, std::size_t i) {
    constexpr std::size_t kAhead = 8;
    if (i + kAhead < items.size()) __builtin_prefetch(items[i + kAhead]);
}
