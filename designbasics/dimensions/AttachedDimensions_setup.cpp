/*
 * Records how the end of a dimension or call-out lies on its item. Each setup stores the item,
 * clears the old offset so that nothing of an earlier tie remains, and snaps the end's point to
 * the item's shape. Where there is no shape but a symbol instance, the point is kept as an offset
 * from the instance's position.
 */
#include "designbasics/dimensions/AttachedDimensions.h"

#include "designbasics/dimensions/DimensionGeometry.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DimensionItems.h"

using namespace dimension_detail;

namespace {

// The point of an angular dimension an end is tied by.
CPoint AngularPoint(const CAngularDimension& angular, const CAttachment& attachment, bool onInstance, bool start) {
    CPoint a1, a2, b1, b2;
    angular.GetLines(a1, a2, b1, b2);
    if (onInstance) return start ? a1 : b1;
    const UINT flags = attachment.GetFlags();
    if (flags & CAttachment::kAngularLines) {
        if (flags & CAttachment::kAngularMidpoint) return a1;
        // Halfway round the measured angle from the first line.
        int half = CAngle::Normalized(angular.GetMeasurementAngle().Value() / 2);
        // A clockwise dimension turns the other way: a measured 90 degrees rotates by minus 45.
        if (!angular.IsAntiClockwise()) half = CAngle::Normalized(-static_cast<long long>(half));
        return PointRotate(a2, a1, CAngle(half));
    }
    const CPoint& p = start ? a1 : b1;
    const CPoint& q = start ? a2 : b2;
    // Adding as doubles keeps the sum of two large coordinates from overflowing an int.
    return CPoint(static_cast<int>(Round((static_cast<double>(p.x) + q.x) / 2.0)),
                  static_cast<int>(Round((static_cast<double>(p.y) + q.y) / 2.0)));
}

} // namespace

void SetupDimensionAttachment(CDimension* dimension, CAttachment* attachment, CDesignItem* item, bool start) {
    if (!dimension || !attachment) return;
    attachment->SetDesignItem(item);
    auto* instance = dynamic_cast<CSymbolInstance*>(item);
    const int kind = dimension->GetKind();
    CPoint point;
    // AngularPoint reads the attachment's flags, so for an angular dimension the caller must have
    // set them before this call.
    if (auto* angular = dynamic_cast<CAngularDimension*>(dimension))
        point = AngularPoint(*angular, *attachment, instance != nullptr, start);
    else if (auto* radial = dynamic_cast<CRadialDimension*>(dimension))
        point = radial->GetArrowEnd();
    else
        point = start ? dimension->GetStartPoint() : dimension->GetEndPoint();

    attachment->SetOffset(CPoint());
    if (CShape* shape = ShapeOf(item)) {
        SnapToShape(point, *attachment, *shape, kind == 8, kind);
        // The flags are read after snapping; the extreme is recorded only for a point not tied to
        // a segment.
        if ((kind == 1 || kind == 2) && (attachment->GetFlags() & CAttachment::kOnSegment) == 0) {
            CPoint low, high;
            attachment->SetExtreme(NearerExtreme(*shape, MeasuringDirection(kind, point, point), point, low, high));
        }
    } else if (instance) {
        // Kind 8 keeps its start point, whichever end is being tied.
        const CPoint own = kind == 8 ? dimension->GetStartPoint() : point;
        // An instance at (100, 50) and a point at (130, 50) give (30, 0).
        attachment->SetOffset(own - instance->GetPosition());
    }
}

void SetupCalloutAttachment(CCallOut* callOut, CAttachment* attachment, CDesignItem* item) {
    if (!callOut || !attachment) return;
    attachment->SetDesignItem(item);
    // Stays zero for an item with neither a shape nor an instance.
    attachment->SetOffset(CPoint());
    if (CShape* shape = ShapeOf(item)) SnapToShape(callOut->GetPosition(), *attachment, *shape, false, 4);
    else if (auto* instance = dynamic_cast<CSymbolInstance*>(item))
        attachment->SetOffset(callOut->GetPosition() - instance->GetPosition());
}
