/*
 * Finds the centre of the circle through the three points and measures the turn around it from
 * start to end, in the direction that passes the middle point.
 */
#include "platform/pellan/ArcAngleGivenArcPoint.h"

#include <cmath>

CAngle ArcAngleGivenArcPoint(const CPoint& start, const CPoint& end, const CPoint& onArc, bool& anticlockwise) {
    const double ax = start.x, ay = start.y;
    const double bx = onArc.x, by = onArc.y;
    const double cx = end.x, cy = end.y;
    // The turn start -> onArc -> end: anticlockwise arcs bend to the left.
    const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    anticlockwise = cross > 0;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    // This is twice the cross product above, so it is zero for points on one line and for
    // coinciding points, where the division below has no result.
    if (d == 0) return CAngle(0);
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    constexpr double kTurn = 2 * 3.14159265358979323846;
    double sweep = std::atan2(cy - uy, cx - ux) - std::atan2(ay - uy, ax - ux);
    // The raw difference may have the wrong sign. From (-1,0) over (0,-1) to (1,0) it is minus a
    // half turn; adding a full turn gives 180 degrees.
    if (anticlockwise) {
        while (sweep <= 0) sweep += kTurn;
    } else {
        while (sweep >= 0) sweep -= kTurn;
        sweep = -sweep;
    }
    return CAngle::FromDegrees(sweep * 360.0 / kTurn);
}
