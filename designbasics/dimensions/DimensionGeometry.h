#pragma once

// Geometry shared by the set-up and the update of attached dimensions and
// call-outs. Internal to the library.

#include "platform/corlow/CAttachment.h"
#include "platform/corlow/CShape.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

class CDesignItem;

namespace dimension_detail {

// Thresholds: a point within 2 units (in x and in y) of a vertex is at the
// vertex; an arc centre within 20 units of a point is the point's centre.
inline constexpr long kVertexWindow = 2;
inline constexpr long kCentreWindow = 20;

// The outline an item is drawn with; null for items without one.
CShape* ShapeOf(CDesignItem* item);
// Whether the position is one of the shape's current segment positions.
bool IsCurrentSegment(const CShape& shape, POSITION segment);
CPoint RoundPoint(const CLargePoint& p);
CPoint MovePoint(const CPoint& p, CAngle angle, double distance);
// The point the distance away from the vertex along the segment (towards
// its other end); the other end when the segment is shorter.
CPoint PointAlongSegment(const CSegment& segment, bool fromStart, int distance);
// Snaps the point to the shape and records where it lies in the
// attachment (only for an attachment to a segment). kind is the
// dimension's (4 for a call-out): the direction it measures along.
CPoint SnapToShape(const CPoint& point, CAttachment& attachment, const CShape& shape, bool preferArc, int kind);
// The recorded place on the shape, snapped again first when the recorded
// segment is no longer the shape's.
CPoint RecordedPoint(const CPoint& point, CAttachment& attachment, const CShape& shape, int kind);
// The direction a linear dimension measures along: kind 1 horizontal, 2
// vertical, else from the point `from` towards `towards`.
CAngle MeasuringDirection(int kind, const CPoint& towards, const CPoint& from);
// Of the outline's two extremes along the direction, -1 when the lower is
// nearer to the point along the direction (or as near), else 1; the
// extremes themselves too.
int NearerExtreme(const CShape& shape, CAngle direction, const CPoint& point, CPoint& low, CPoint& high);
// Where an item without an outline stands (its position), else (0, 0).
CPoint ItemPosition(const CDesignItem* item);

} // namespace dimension_detail
