#include "designbasics/dimensions/DimensionGeometry.h"

#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DimensionItems.h"

#include <algorithm>
#include <cmath>

namespace dimension_detail {

CShape* ShapeOf(CDesignItem* item) {
    if (auto* shape = dynamic_cast<CShape*>(item)) return shape;
    if (auto* piece = dynamic_cast<CBoardShapeItem*>(item)) return &piece->shape;
    if (auto* track = dynamic_cast<CTrack*>(item)) return &track->shape;
    return nullptr;
}

bool IsCurrentSegment(const CShape& shape, POSITION segment) {
    if (!segment) return false;
    for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false))
        if (pos == segment) return true;
    return false;
}

CPoint RoundPoint(const CLargePoint& p) {
    return CPoint(static_cast<int>(Round(p.x)), static_cast<int>(Round(p.y)));
}

CPoint MovePoint(const CPoint& p, CAngle angle, double distance) {
    const double a = angle.Radians();
    return RoundPoint(CLargePoint(p.x + distance * std::cos(a), p.y + distance * std::sin(a)));
}

CPoint PointAlongSegment(const CSegment& segment, bool fromStart, int distance) {
    const CPoint& vertex = fromStart ? segment.Start() : segment.End();
    const CPoint& other = fromStart ? segment.End() : segment.Start();
    if (segment.Length() < distance) return other;
    if (distance <= 0) return vertex;
    if (!segment.IsArc()) return MovePoint(vertex, PointAngle(other, vertex), distance);
    // Where a circle of the distance about the vertex meets the arc, on
    // the way from the vertex along the arc.
    const CLargePoint& centre = segment.Centre();
    const double radius = segment.Radius();
    if (distance > 2.0 * radius) return other;
    const double turn = 2.0 * std::asin(distance / (2.0 * radius));
    const double sweep = std::fabs(segment.Sweep()) / 100000.0 * M_PI / 180.0;
    if (turn > sweep) return other;
    const bool forwards = fromStart == segment.IsAntiClockwise();
    const double a = std::atan2(vertex.y - centre.y, vertex.x - centre.x) + (forwards ? turn : -turn);
    return RoundPoint(CLargePoint(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)));
}

namespace {

// Whether the straight segment runs along the direction the dimension
// measures (kind 1 horizontal, 2 vertical).
bool RunsAlongMeasure(const CSegment& segment, int kind) {
    if (segment.IsArc()) return false;
    if (kind == 1) return segment.Start().y == segment.End().y;
    if (kind == 2) return segment.Start().x == segment.End().x;
    return false;
}

} // namespace

CPoint SnapToShape(const CPoint& point, CAttachment& attachment, const CShape& shape, bool preferArc, int kind) {
    if ((attachment.GetFlags() & CAttachment::kOnSegment) == 0) return point;
    if (attachment.GetType() == 3) {
        for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false)) {
            const CSegment& s = shape.GetSegment(pos);
            if (!s.IsArc()) continue;
            const CPoint centre = RoundPoint(s.Centre());
            if (!PointsWithin(centre, point, kCentreWindow)) continue;
            attachment.SetSegmentInfo(pos, true, 0);
            return centre;
        }
    }
    CLargePoint nearLarge;
    POSITION pos = nullptr;
    if (shape.NearPoint(CLargePoint(point), nearLarge, pos) < 0 || !pos) return point;
    const CPoint nearPoint = RoundPoint(nearLarge);
    const CSegment* segment = &shape.GetSegment(pos);
    const bool atStart = RoundedDistance(nearPoint, segment->Start()) < RoundedDistance(nearPoint, segment->End());
    const CPoint vertex = atStart ? segment->Start() : segment->End();
    bool recordStart = atStart;
    if ((preferArc || RunsAlongMeasure(*segment, kind)) && !segment->IsArc() &&
        PointsWithin(nearPoint, vertex, kVertexWindow)) {
        // At a corner of an edge that cannot measure (or when an arc is
        // wanted), the neighbouring segment that shares the vertex holds the
        // point; the vertex is then its end on that side.
        const POSITION neighbour = atStart ? shape.PrevPosn(pos, true) : shape.NextPosn(pos, true);
        if (neighbour && (!preferArc || shape.GetSegment(neighbour).IsArc())) {
            pos = neighbour;
            recordStart = !atStart;
        }
    }
    attachment.SetSegmentInfo(pos, recordStart, static_cast<int>(RoundedDistance(vertex, nearPoint)));
    return vertex;
}

CPoint RecordedPoint(const CPoint& point, CAttachment& attachment, const CShape& shape, int kind) {
    if (!IsCurrentSegment(shape, attachment.GetSegmentPosition()))
        SnapToShape(point, attachment, shape, kind == 8, kind);
    if (!IsCurrentSegment(shape, attachment.GetSegmentPosition())) return point;
    return PointAlongSegment(shape.GetSegment(attachment.GetSegmentPosition()), attachment.IsAtStart(),
                             attachment.GetDistance());
}

CAngle MeasuringDirection(int kind, const CPoint& towards, const CPoint& from) {
    if (kind == 1) return CAngle(0);
    if (kind == 2) return CAngle(CAngle::kQuarterTurn);
    return PointAngle(towards, from);
}

int NearerExtreme(const CShape& shape, CAngle direction, const CPoint& point, CPoint& low, CPoint& high) {
    CLargePoint lowest, highest;
    shape.Extremes(direction, lowest, highest);
    low = RoundPoint(lowest);
    high = RoundPoint(highest);
    // Nearness along the direction: an extreme vertex may lie far along a
    // straight edge from the point that sits on that edge.
    const double a = direction.Radians();
    const auto along = [&](const CPoint& q) {
        return std::fabs((q.x - static_cast<double>(point.x)) * std::cos(a) +
                         (q.y - static_cast<double>(point.y)) * std::sin(a));
    };
    return Round(along(low)) <= Round(along(high)) ? -1 : 1;
}

CPoint ItemPosition(const CDesignItem* item) {
    if (const auto* instance = dynamic_cast<const CSymbolInstance*>(item)) return instance->GetPosition();
    if (const auto* point = dynamic_cast<const CConnectPoint*>(item)) return point->GetPosition();
    if (const auto* callOut = dynamic_cast<const CCallOut*>(item)) return callOut->GetPosition();
    if (const auto* text = dynamic_cast<const CTextPosition*>(item)) return text->position;
    if (const auto* origin = dynamic_cast<const COrigin*>(item)) return origin->position;
    return CPoint();
}

} // namespace dimension_detail
