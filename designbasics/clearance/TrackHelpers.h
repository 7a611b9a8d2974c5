#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CShape.h"
#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CPoint.h"

class CLayer;
class CNode;

// Rules for board tracks: chamfered right-angle corners, wide ends backed
// off from narrower copper, 45-degree directions, arcs as chords. None keeps
// state.

// Where a chamfer cuts the right-angle corner between the leg from previous
// to corner (width firstWidth) and the leg from the corner to the far point
// (the segment's start when atStart, else its end; width secondWidth): the
// corner moves back along the first leg and its copy along the second by
// their setbacks (grid: setbacks rounded up to it, 0 none). False, nothing
// moved, for a corner that is not a right angle of axis-parallel legs or
// whose legs are too short. shape is the outline the segment belongs to
// (its neighbours decide short legs; null: it has none).
FENMARCH_API bool ChamferCorner(const CPoint& previous, CPoint& corner, CPoint& cornerCopy, double factor,
                                long firstWidth, POSITION* position, CSegment* segment, long secondWidth,
                                bool atStart, long grid, const CShape* shape = nullptr);

// Replaces shape by the outline of a chamfered corner of a track running
// from first to corner to last, both legs axis-parallel.
FENMARCH_API void CreateChamferShape(CShape& shape, const CPoint& first, const CPoint& corner, const CPoint& last,
                                     double factor, long firstWidth, long secondWidth);

// The width a track end backs off to at the node: 0 at a pad or via (and
// for no node), else the narrowest track there.
FENMARCH_API long GetBackOffWidth(CNode* node);

// Whether the end of a track segment of the width is backed off to the
// back-off width: endPoint moves towards otherPoint and endPiece (when
// given) receives the square or round piece that stays of the end.
FENMARCH_API bool IsBackedOff(bool squareEnd, CSegment* first, CSegment* second, CLayer* layer, CNode* node,
                              long backOffWidth, CPoint& endPoint, const CPoint& otherPoint, long unused,
                              long trackWidth, CShape* endPiece);

FENMARCH_API bool Is45DegreeMult(const CPoint& delta, long tolerance);
FENMARCH_API bool Check45DegreeDiff(const CPoint& delta, long tolerance);
// Snaps to onto the diagonal through from when it is at most 2 units off.
FENMARCH_API bool Make45(const CPoint& from, CPoint& to);
// Every arc of the shape becomes chords straying at most 100 units from it.
FENMARCH_API void ApproximateArcs(CShape* shape);
FENMARCH_API bool Check45DegreeShape(CShape* shape, long tolerance);
