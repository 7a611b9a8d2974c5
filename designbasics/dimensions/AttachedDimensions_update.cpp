#include "designbasics/dimensions/AttachedDimensions.h"

#include "designbasics/dimensions/DimensionGeometry.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DimensionItems.h"

#include <cmath>
#include <optional>

using namespace dimension_detail;

namespace {

bool HasFlag(const CAttachment& attachment, UINT flag) {
    return (attachment.GetFlags() & flag) != 0;
}

// The recorded segment, snapped again from the point when the outline has
// changed; null when the shape has none near.
const CSegment* RecordedSegment(CAttachment& attachment, const CShape& shape, const CPoint& point, int kind) {
    if (!IsCurrentSegment(shape, attachment.GetSegmentPosition()))
        SnapToShape(point, attachment, shape, kind == 8, kind);
    if (!IsCurrentSegment(shape, attachment.GetSegmentPosition())) return nullptr;
    return &shape.GetSegment(attachment.GetSegmentPosition());
}

// The outline of a connect point: its placed outline, else its style's
// outline at its position.
std::optional<CShape> ConnectPointOutline(const CConnectPoint& point) {
    if (const CBoundaryShape* placed = point.GetShape(nullptr, true)) return CShape(*placed);
    if (!point.GetStyle()) return std::nullopt;
    CShape outline = point.GetStyle()->Outline();
    outline.RotateBy(point.GetRotation());
    outline.ShiftBy(point.GetPosition());
    return outline;
}

// Of the shape's two extremes along the direction, the one nearer to (or
// farther from) the reference.
CPoint ExtremeBy(const CShape& shape, CAngle direction, const CPoint& reference, bool nearer) {
    CLargePoint low, high;
    shape.Extremes(direction, low, high);
    const CPoint a = RoundPoint(low), b = RoundPoint(high);
    const bool aNearer = RoundedDistance(a, reference) <= RoundedDistance(b, reference);
    return aNearer == nearer ? a : b;
}

// The linear dimension's end on a shape.
CPoint LinearPointOnShape(CDesignItem* item, CShape& shape, CAttachment& attachment, int kind, CPoint current,
                          const CPoint& other) {
    const UINT type = attachment.GetType();
    const bool edge = type == 1 || type == 2;
    if (!HasFlag(attachment, CAttachment::kOnSegment)) {
        if (type == 3 && shape.IsCircle()) return RoundPoint(shape.GetSegment(shape.FirstPosn()).Centre());
        const CBox box = shape.Box();
        const CPoint middle(static_cast<int>((static_cast<long long>(box.left) + box.right) / 2),
                            static_cast<int>((static_cast<long long>(box.bottom) + box.top) / 2));
        CAngle direction = MeasuringDirection(kind, other, middle);
        if (kind != 1 && kind != 2) current = other;
        CPoint low, high;
        int extreme = NearerExtreme(shape, direction, current, low, high);
        // A horizontal or vertical end keeps the extreme it was tied to, so
        // that it stays on its side however far the outline moves.
        if ((kind == 1 || kind == 2) && attachment.GetExtreme() != 0) extreme = attachment.GetExtreme();
        const bool lowNearer = extreme < 0;
        CPoint point = lowNearer ? low : high;
        if (!edge) return point;
        // The edge is to lie outside: turn the direction round when the
        // other extreme lies on the side the winding would move towards.
        const bool otherOnPlusSide = lowNearer;
        const bool antiClockwise = shape.IsAntiClockwise();
        if (antiClockwise == otherOnPlusSide) direction = AngleSum(direction, CAngle(CAngle::kHalfTurn));
        CAngle across = PerpendicularAngle(direction, true);
        return GetRequiredEdge(item, shape.GetWidth(), point, across, type == 1, antiClockwise, other);
    }
    const CSegment* segment = RecordedSegment(attachment, shape, current, kind);
    if (!segment) return current;
    if (type == 3 && segment->IsArc()) return RoundPoint(segment->Centre());
    CPoint point = PointAlongSegment(*segment, attachment.IsAtStart(), attachment.GetDistance());
    if (!edge) return point;
    return GetRequiredSegmentEdge(item, attachment.GetSegmentPosition(), point, type == 1, shape.IsAntiClockwise(),
                                  other, kind == 1, kind == 2);
}

// The linear dimension's end on an item without an outline.
CPoint LinearPointOnItem(CDesignItem* item, const CAttachment& attachment, int kind, const CPoint& other) {
    const CPoint position = ItemPosition(item) + attachment.GetOffset();
    const auto* connect = dynamic_cast<const CConnectPoint*>(item);
    const UINT type = attachment.GetType();
    if (!connect) return position;
    if (type == 6) return connect->GetDrillPosition();
    const CAngle direction = MeasuringDirection(kind, other, position);
    if (type == 1 || type == 2) {
        const std::optional<CShape> outline = ConnectPointOutline(*connect);
        return outline ? ExtremeBy(*outline, direction, other, type == 1) : position;
    }
    if ((type == 4 || type == 5) && connect->GetStyle()) {
        const CShape drill = CShape::Circle(connect->GetDrillPosition(), connect->GetStyle()->GetHoleDiameter() / 2);
        return ExtremeBy(drill, direction, other, type == 4);
    }
    return position;
}

void UpdateLinear(CDimension& dimension, CAttachment& attachment, bool start) {
    CDesignItem* item = attachment.GetDesignItem();
    const int kind = dimension.GetKind();
    const CPoint current = start ? dimension.GetStartPoint() : dimension.GetEndPoint();
    const CPoint other = start ? dimension.GetEndPoint() : dimension.GetStartPoint();
    CShape* shape = ShapeOf(item);
    const CPoint point = shape ? LinearPointOnShape(item, *shape, attachment, kind, current, other)
                               : LinearPointOnItem(item, attachment, kind, other);
    if (start) {
        dimension.SetStartPoint(point);
        return;
    }
    dimension.SetEndPoint(point);
    // The dimension line stays where it was: the offset from the end point
    // takes up the end's move across the measuring direction.
    auto* linear = dynamic_cast<CLinearDimension*>(&dimension);
    if (linear && (kind == 1 || kind == 2)) {
        const int moved = kind == 1 ? point.y - current.y : point.x - current.x;
        linear->SetArrowOffset(linear->GetArrowOffset() - moved);
    }
}

struct RadialArc {
    CPoint centre;
    int radius = 0;
    CAngle startAngle;
    CAngle endAngle;
    bool antiClockwise = true;
    // Half the outline's width, and whether the arc bulges out of a filled
    // shape (its material lies inside the arc).
    long halfWidth = 0;
    bool outsideArc = false;
};

bool IsFilled(const CDesignItem* item) {
    if (const auto* shape = dynamic_cast<const CLayerShape*>(item)) return shape->filled && shape->IsClosed();
    return false;
}

// The arc the outline gives (only the width when it gives none).
void ArcFromShape(CDesignItem* item, CShape& shape, CAttachment& attachment, const CRadialDimension& dimension,
                  RadialArc& arc) {
    arc.halfWidth = shape.GetWidth() / 2;
    if (shape.IsCircle()) {
        const CSegment& first = shape.GetSegment(shape.FirstPosn());
        arc.centre = RoundPoint(first.Centre());
        arc.radius = static_cast<int>(Round(first.Radius()));
        arc.antiClockwise = shape.IsAntiClockwise();
        arc.outsideArc = IsFilled(item);
        return;
    }
    if (!HasFlag(attachment, CAttachment::kOnSegment)) return;
    const CSegment* segment = RecordedSegment(attachment, shape, dimension.GetArrowEnd(), 8);
    if (!segment) return;
    if (segment->IsArc()) {
        arc.centre = RoundPoint(segment->Centre());
        arc.radius = static_cast<int>(Round(segment->Radius()));
        arc.antiClockwise = segment->IsAntiClockwise();
        arc.outsideArc = IsFilled(item) && arc.antiClockwise == shape.IsAntiClockwise();
    } else {
        arc.centre = RoundPoint(segment->MidPoint());
        arc.radius = static_cast<int>(Round(segment->Length() / 2.0));
    }
    arc.startAngle = PointAngle(segment->Start(), arc.centre);
    arc.endAngle = PointAngle(segment->End(), arc.centre);
}

void UpdateRadial(CRadialDimension& dimension, CAttachment& attachment) {
    CDesignItem* item = attachment.GetDesignItem();
    RadialArc arc;
    arc.centre = dimension.GetStartPoint();
    arc.radius = dimension.GetRadius();
    arc.startAngle = dimension.GetStartAngle();
    arc.endAngle = dimension.GetEndAngle();
    arc.antiClockwise = dimension.IsAntiClockwise();
    CShape* shape = ShapeOf(item);
    const auto* connect = dynamic_cast<const CConnectPoint*>(item);
    if (shape) {
        // An outline that gives no arc (no circle, no segment) leaves the
        // dimension's own.
        ArcFromShape(item, *shape, attachment, dimension, arc);
    } else if (connect && attachment.GetType() == 6) {
        arc.centre = connect->GetDrillPosition();
        const int drill = connect->GetStyle() ? connect->GetStyle()->GetHoleDiameter() : 0;
        arc.radius = drill < 1 ? 0 : drill / 2;
    } else if (connect) {
        arc.centre = connect->GetPosition();
        arc.radius = connect->GetStyle() ? connect->GetStyle()->GetSize() / 2 : 0;
    } else {
        arc.centre = ItemPosition(item) + attachment.GetOffset();
    }
    const UINT type = attachment.GetType();
    if (type == 1 || type == 2) {
        const bool outside = type == 2 || arc.outsideArc;
        arc.radius += static_cast<int>(outside ? arc.halfWidth : -arc.halfWidth);
        const UINT appearance = dimension.GetAppearance();
        dimension.SetAppearance(outside ? appearance | 0x100 : appearance & ~0x100u);
    }
    dimension.ChangeArc(arc.centre, arc.radius, arc.startAngle, arc.endAngle, arc.antiClockwise);
}

// Where the line through p and q meets the segment (its whole line when
// infinite); false when they are parallel or miss.
bool LineMeetsSegment(const CPoint& p, const CPoint& q, const CSegment& segment, bool infinite, CPoint& at) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double ex = segment.End().x - segment.Start().x, ey = segment.End().y - segment.Start().y;
    const double denominator = dx * ey - dy * ex;
    if (std::fabs(denominator) < 1e-9) return false;
    const double sx = segment.Start().x - p.x, sy = segment.Start().y - p.y;
    const double u = (sx * dy - sy * dx) / denominator;
    if (!infinite && (u < 0.0 || u > 1.0)) return false;
    at = RoundPoint(CLargePoint(segment.Start().x + u * ex, segment.Start().y + u * ey));
    return true;
}

void UpdateAngular(CAngularDimension& dimension, CAttachment& attachment, bool start) {
    CDesignItem* item = attachment.GetDesignItem();
    CPoint a1, a2, b1, b2;
    dimension.GetLines(a1, a2, b1, b2);
    CPoint& common = start ? a1 : b1;
    CPoint& far = start ? a2 : b2;
    CShape* shape = ShapeOf(item);
    if (!shape) {
        const CPoint moved = ItemPosition(item) + attachment.GetOffset() - common;
        common = common + moved;
        far = far + moved;
    } else if (const CSegment* segment = RecordedSegment(attachment, *shape, common, 16)) {
        if (HasFlag(attachment, CAttachment::kAngularLines)) {
            UINT flags = attachment.GetFlags();
            CPoint middle;
            if (segment->IsArc()) {
                middle = RoundPoint(segment->Centre());
                flags &= ~CAttachment::kAngularMidpoint;
            } else {
                middle = RoundPoint(segment->MidPoint());
                flags |= CAttachment::kAngularMidpoint;
            }
            attachment.SetFlags(flags);
            a1 = middle;
            b1 = middle;
            a2 = segment->Start();
            b2 = segment->End();
        } else if (!segment->IsArc()) {
            const bool onSegment = IsPointOnLine(common, segment->Start(), segment->End(), true, 1);
            CPoint at;
            if (LineMeetsSegment(common, far, *segment, onSegment, at)) common = at;
        }
    }
    dimension.SetLines(a1, a2, b1, b2);
}

} // namespace

CDesignItem* UpdateAttachedDimension(CDimension* dimension, bool start) {
    if (!dimension) return nullptr;
    const int kind = dimension->GetKind();
    CAttachment* attachment = kind == 8 || !start ? dimension->GetEndAttachment() : dimension->GetStartAttachment();
    if (!attachment || !attachment->GetDesignItem()) return nullptr;
    if (auto* radial = dynamic_cast<CRadialDimension*>(dimension)) UpdateRadial(*radial, *attachment);
    else if (auto* angular = dynamic_cast<CAngularDimension*>(dimension)) UpdateAngular(*angular, *attachment, start);
    else UpdateLinear(*dimension, *attachment, start);
    return attachment->GetDesignItem();
}

bool UpdateAttachedCallOut(CCallOut* callOut) {
    CAttachment* attachment = callOut ? callOut->GetAttachment() : nullptr;
    if (!attachment || !attachment->GetDesignItem()) return false;
    CDesignItem* item = attachment->GetDesignItem();
    CPoint point = ItemPosition(item) + attachment->GetOffset();
    if (CShape* shape = ShapeOf(item)) {
        if (HasFlag(*attachment, CAttachment::kOnSegment)) {
            point = RecordedPoint(callOut->GetPosition(), *attachment, *shape, 4);
        } else {
            CLargePoint nearest;
            POSITION pos = nullptr;
            point = shape->NearPoint(CLargePoint(callOut->GetTextPosition()), nearest, pos) < 0 ? callOut->GetPosition()
                                                                                                 : RoundPoint(nearest);
        }
    }
    const int slot = CDesignItem::m_LockWorkspace;
    const bool shifts = slot != -1 && (callOut->Workspace().GetValue(slot) & 0x4000) != 0;
    if (shifts) callOut->ShiftBy(point - callOut->GetPosition());
    else callOut->SetPosition(point);
    callOut->UpdateCallOut();
    return true;
}
