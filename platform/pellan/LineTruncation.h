#pragma once

#include "platform/pellan/CPoint.h"

// Cutting a line back where it first meets an obstacle: the line runs from
// start to end; when the obstacle (a line, or an arc from arcStart to
// arcEnd about centre in the given direction) meets it within tolerance,
// end moves to the meeting point nearest start (rounded to the nearest
// unit) and the answer is true. Called over many obstacles with the same
// end, end keeps the meeting nearest start of all of them.
bool TruncateLineAgainstLine(const CPoint& start, CPoint& end, const CPoint& lineStart, const CPoint& lineEnd,
                             long tolerance);
bool TruncateLineAgainstArc(const CPoint& start, CPoint& end, const CPoint& arcStart, const CPoint& arcEnd,
                            const CLargePoint& centre, bool anticlockwise, long tolerance);
