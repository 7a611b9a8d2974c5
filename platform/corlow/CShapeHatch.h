#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

// How a copper area is hatched instead of filled: lines at the angle (and
// square to it too when cross-hatched), the clear gap between two lines,
// the line width as a factor of the area's width, and where the pattern
// starts as a fraction of the pitch across the lines.
class CHatchStyle {
public:
    CAngle angle;
    double separation = 0.0;
    unsigned char crossHatch = 0;
    double lineWidthFactor = 1.0;
    double offset = 0.0;
};

// The hatch pattern's numbers.
class CShapeHatch {
public:
    // The pitch of the lines (centre to centre): the clear gap plus the line
    // width, at least one unit more than the line width.
    static long Separation(double separation, unsigned char crossHatch, long lineWidth);
    // How far the pattern is moved from the design's origin: the offset as a
    // fraction of the pitch, square to the lines at the angle.
    static CPoint Offset(long pitch, CAngle angle, double offset);
    // A point on one of the lines at the angle through origin (spaced by the
    // pitch), near the middle of the box: the pattern's reference point.
    static CPoint CalculateParams(const CBox& box, const CPoint& origin, CAngle angle, long pitch);
};
