#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

// Point and arc functions of the geometry library. Angles are directions in
// 1/100000 degree, anticlockwise from +x, normalised into one turn.

// The direction of p as seen from origin (0 when they coincide).
CAngle PointAngle(const CPoint& p, const CPoint& origin);
CAngle PointAngle(const CLargePoint& p, const CLargePoint& origin);

double PointLargeDistance(const CPoint& a, const CPoint& b);
double PointLargeDistance(const CLargePoint& a, const CLargePoint& b);
// True when a and b lie within tol of each other (Euclidean).
bool LargeDistInTolerance(const CLargePoint& a, const CLargePoint& b, double tol);

// p turned by angle about origin, rounded to the nearest unit.
CPoint PointRotate(const CPoint& p, const CPoint& origin, CAngle angle);

// The distance from p to the segment start-end.
double PointLineDistance(const CLargePoint& p, const CLargePoint& start, const CLargePoint& end);
// True when p lies within tol of the segment start-end (ends included when
// withEnds, else the ends themselves are excluded beyond tol).
bool IsPointOnLine(const CPoint& p, const CPoint& start, const CPoint& end, bool withEnds, long tol);
// True when p lies within tol of the arc from start to end about centre,
// running anticlockwise when anticlockwise is set.
bool IsPointOnArc(const CPoint& p, const CPoint& start, const CPoint& end, const CLargePoint& centre,
                  bool anticlockwise, bool withEnds, long tol);

// The sweep (signed, positive anticlockwise, within one turn) from start to
// end about centre in the given direction; 0 when the two directions agree.
int ArcAngleGivenCentre(const CPoint& start, const CPoint& end, const CLargePoint& centre, bool anticlockwise);

// Compares the signed curvatures of two paths through one point: an
// anticlockwise arc of radius r bends by +1/r, a clockwise one by -1/r, a
// line (radius 0) by 0. Radii within tol count as equal. -1, 0 or 1 as the
// first bends less than, as much as, or more than the second.
int CompareCurvature(double radius1, bool anticlockwise1, double radius2, bool anticlockwise2, double tol);
