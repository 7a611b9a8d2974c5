#pragma once

#include "platform/corlow/CBoundaryShape.h"

// The kinds of predefined pad outline. 0 is a free outline held by whoever
// carries it (nothing is built for it); 11, a ring, is never grown (a grown
// or shrunk ring is not the same ring), so that oversized outlines of it are
// never made.
enum EPredefinedShape {
    kFreeOutline = 0,
    kCircle = 1,
    kSquare = 2,
    kRectangle = 3,
    kRoundedRectangle = 4,
    kChamferedRectangle = 5,
    kOblong = 6,
    kEllipse = 7,
    kDiamond = 8,
    kOctagon = 9,
    kCross = 10,
    kRing = 11,
};

// A pad outline of a predefined kind about the origin, closed. Sizes:
// first = the height (along y), second = the width (along x); the circle,
// square and ring use the second size as diameter or side. The corner is
// the radius of a rounded rectangle (kind 4), the leg of a chamfered
// rectangle's corner cut (kind 5), the arm width of a cross (kind 10; a
// third of the smaller size when 0) and the hole diameter of a ring (kind 11,
// a cut-out). Ellipses are built from 64 chords.
class CPredefinedShape : public CBoundaryShape {
public:
    CPredefinedShape() = default;

    // Builds the outline anew; anticlockwise when the flag is set, else
    // clockwise. Sizes below 1 and unknown kinds leave it empty.
    void Set(EPredefinedShape kind, long first, long second, long corner, bool anticlockwise);
    // Turns the outline about the origin.
    void Rotation(CAngle angle) { RotateBy(angle, CPoint()); }

    EPredefinedShape GetKind() const { return m_kind; }

private:
    EPredefinedShape m_kind = kFreeOutline;
};
