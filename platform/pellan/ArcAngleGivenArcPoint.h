#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

// The arc from start to end that passes through the point: its sweep as a
// positive angle (up to a full turn) and its direction (true when it turns
// anticlockwise). Three points on one line give the angle 0.
CAngle ArcAngleGivenArcPoint(const CPoint& start, const CPoint& end, const CPoint& onArc, bool& anticlockwise);
