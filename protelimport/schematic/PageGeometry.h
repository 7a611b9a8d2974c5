#pragma once
// Distances of the connectivity passes: the host's point distance rounded
// half away from zero; a point lies on a line when that distance is 0.

#include "protelimport/entry/ImportHelpers.h"

#include "platform/corlow/CShape.h"
#include "platform/pellan/PointFunctions.h"

namespace protel {

inline int RoundedDistance(const CLargePoint& a, const CLargePoint& b) {
    return Round(PointLargeDistance(a, b));
}

inline int RoundedDistance(const CPoint& a, const CPoint& b) {
    return Round(PointLargeDistance(a, b));
}

inline bool OnShape(const CShape& shape, const CPoint& p) {
    if (shape.IsEmpty()) return false;
    CLargePoint nearest;
    POSITION segment = nullptr;
    return Round(shape.NearPoint(CLargePoint(p), nearest, segment)) == 0;
}

} // namespace protel
