/*
 * Turns two opposite corners and rebuilds the box from them, because a turn can change which
 * corner is lowest or leftmost.
 */
#include "platform/pellan/CBox.h"

#include "platform/pellan/PointFunctions.h"

void CBox::Rotate(int angle, const CPoint& about) {
    if (IsEmpty()) return;
    const CAngle turn(CAngle::Normalized(angle));
    const CPoint a = PointRotate(BottomLeft(), about, turn);
    const CPoint b = PointRotate(TopRight(), about, turn);
    *this = CBox(a, b);
}
