#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

// Small helpers that every reader of the plug-in shares.
namespace protel {

// Halves away from zero; values beyond the int range give its nearest end.
QUILLSBY_API int Round(double value);
// a + b and a - b brought into one turn.
QUILLSBY_API CAngle AngleSum(const CAngle& a, const CAngle& b);
QUILLSBY_API CAngle AngleDifference(const CAngle& a, const CAngle& b);
// Within tolerance in x and in y (edges included).
QUILLSBY_API bool NearPoints(const CPoint& a, const CPoint& b, int tolerance);
QUILLSBY_API bool EqualPoints(const CPoint& a, const CPoint& b);

} // namespace protel
