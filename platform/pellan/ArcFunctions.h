#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <vector>

// Arc functions of the geometry library. An arc runs from its start to its
// end through its sweep, a magnitude (1/100000 degree, up to a full turn)
// turning anticlockwise when the direction flag is set; a zero sweep is a
// straight line.

// The centre of the arc; the middle of start and end for a zero sweep.
CLargePoint ArcCentre(const CPoint& start, const CPoint& end, CAngle sweep, bool anticlockwise);

// The two side points of a band of the given width about the segment, at
// its start (atStart) or its end: a and b lie width / 2 either side of the
// end, square to the segment's direction there. They are ordered so that a
// half turn from a to b in the segment's direction flag bulges away from the
// segment: at the start a is on the left of the direction of travel for an
// anticlockwise flag (on the right for a clockwise one), at the end the other
// way round. A band walked a, cap, b, side, a', cap, b', side is then
// anticlockwise for an anticlockwise flag.
void ArcEnd(long width, bool atStart, CPoint& a, CPoint& b, const CPoint& start, const CPoint& end, CAngle sweep,
            bool anticlockwise);

// The points where two segments (lines or arcs) cross or touch, appended to
// points in order along the first; withEnds1 (withEnds2) keeps crossings at
// the ends of the first (second) segment. Collinear overlaps give the ends
// of the overlap. Answers the number appended.
int ArcIntersect(std::vector<CLargePoint>& points, const CPoint& start1, const CPoint& end1, CAngle sweep1,
                 bool anticlockwise1, const CPoint& start2, const CPoint& end2, CAngle sweep2, bool anticlockwise2,
                 bool withEnds1, bool withEnds2);

// How to replace an arc of the radius by chords that stray at most limit
// units from it: count is the number of points to insert between its ends
// (0: one chord), step the signed turn from one point to the next.
struct ArcSteps {
    int count = 0;
    CAngle step;
};
ArcSteps ArcApproximation(CAngle sweep, bool anticlockwise, long radius, long limit);
