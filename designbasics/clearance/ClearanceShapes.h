#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CPredefinedShape.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

class CConnectPoint;
class CLayer;

// Outlines for clearance checks and plane fills that the design does not
// keep: pads grown by a margin, the band a track segment sweeps, what a pad
// or via shows on one layer and the gaps of thermal reliefs. Every outline
// returned here is new and has no owner (the caller deletes it), except
// what CreateConnectPtShape hands back of the design's own (see there).
// Nothing here keeps state.

// A predefined pad outline grown by grow on every side (shrunk when grow is
// negative), turned about the origin and moved to position. sizeB is the
// height, sizeA the width; chamfer is the corner of kinds 4 and 5 (a
// chamfer grows with the cut and stops at 0 when shrunk). Null when a grown
// size falls below 1. flag: anticlockwise.
FENMARCH_API CPredefinedShape* CreateShape(EPredefinedShape kind, long sizeA, long sizeB, long chamfer,
                                           const CAngle& rotation, const CPoint& position, long grow, bool flag);

// A closed outline grown by grow: a circle stays a circle (null when its
// radius would not stay above 0), others grow with round joins. Null for an
// open outline.
FENMARCH_API CBoundaryShape* CreateShape(CShape* outline, long grow);

// Writes into target the outline of a track segment of the width from
// start to end: a line for a zero sweep, else an arc turning through the
// sweep in the direction (anticlockwise when set). Ends closer than 3 units
// in both axes give a circle of half the width about start.
FENMARCH_API void CreateShape(CShape* target, long width, const CPoint& start, const CPoint& end,
                              const CAngle& sweep, bool direction);
// The same as a new outline.
FENMARCH_API CBoundaryShape* CreateShape(long width, const CPoint& start, const CPoint& end, const CAngle& sweep,
                                         bool direction);

// The outline the connect point shows on the layer, or null for none. Either
// a new outline without an owner (a grown pad, a predefined one, a drill),
// which the caller deletes, or the design's own (the pad style exception of
// the layer, the point's placed outline), whose GetOwner() is set and which
// the caller must leave alone: FreeConnectPtShape tells them apart.
FENMARCH_API CBoundaryShape* CreateConnectPtShape(CConnectPoint* point, CLayer* layer);
// Deletes the outline when it has no owner.
FENMARCH_API void FreeConnectPtShape(CBoundaryShape* shape);

// One gap of a thermal relief: between spoke index and the next of count
// evenly spaced spokes (spoke 0 at spokeAngle) of the width, bounded by the
// inner outline and the outer one (both about the origin). With follow the
// spokes leave the inner outline along its normal. The gap is turned by
// rotation and moved to position. Null when the spokes or outlines give no
// gap, or count is below 1. Gaps run anticlockwise.
FENMARCH_API CBoundaryShape* CreateShape(CShape* inner, CShape* outer, const CAngle& rotation,
                                         const CPoint& position, long spokeWidth, int spokeIndex,
                                         const CAngle& spokeAngle, int spokeCount, bool follow);
// The same for a predefined pad (kind and sizes as for the predefined
// CreateShape) and the gap between it and its copper.
FENMARCH_API CBoundaryShape* CreateShape(EPredefinedShape kind, long sizeA, long sizeB, long chamfer,
                                         const CAngle& rotation, const CPoint& position, long gap, long spokeWidth,
                                         int spokeIndex, const CAngle& spokeAngle, int spokeCount, bool follow);
