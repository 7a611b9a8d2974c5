/*
 * Works out on which edge of a line with width a dimension's end belongs, and answers which items
 * can be, or are, tied to dimensions. GetRequiredSegmentEdge finds the outline's direction at a
 * point and passes it to GetRequiredEdge, which steps half the width sideways: by the winding on
 * closed filled design shapes, by distance from a reference point otherwise. The remaining
 * functions test item types and appearance bits, and the yes-or-no ones answer false for null.
 */
#include "designbasics/dimensions/AttachedDimensions.h"

#include "designbasics/dimensions/DimensionGeometry.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DimensionItems.h"

using namespace dimension_detail;

namespace {

// A closed filled design shape decides the side by its winding: a cut-out
// asks the shape it cuts and takes the other side.
bool FilledDesignShape(CDesignItem* item, bool& cutout) {
    cutout = false;
    const CDesignShape* shape = dynamic_cast<CDesignShape*>(item);
    if (auto* hole = dynamic_cast<CDesignCutout*>(item)) {
        shape = hole->cuts;
        // Set even when the answer turns out false, so callers may use it only after a true
        // answer.
        cutout = true;
    }
    return shape && shape->IsClosed() && shape->filled;
}

// The direction of the segment at the point, along the segment.
CAngle SegmentDirection(const CSegment& segment, const CPoint& point) {
    if (!segment.IsArc()) return PointAngle(segment.End(), segment.Start());
    // On an arc the direction is the tangent, a quarter turn from the radius at the point; the
    // arc's sense of rotation picks which of the two ways it runs.
    const CAngle toCentre = PointAngle(segment.Centre(), CLargePoint(point));
    return PerpendicularAngle(toCentre, !segment.IsAntiClockwise());
}

// Distance from the item's outline (the outline only, not its inside).
double OutlineDistance(const CShape& shape, const CPoint& p) {
    CLargePoint nearest;
    POSITION pos = nullptr;
    return shape.NearPoint(CLargePoint(p), nearest, pos);
}

} // namespace

CPoint GetRequiredEdge(CDesignItem* item, long width, CPoint& point, CAngle& angle, bool nearer, bool antiClockwise,
                       CPoint reference) {
    // Integer halving drops the odd unit: a width of 5 steps 2, and a width of 1 steps 0 and so
    // gives back the point itself.
    const long half = width / 2;
    if (half <= 0) return point;
    bool cutout = false;
    if (FilledDesignShape(item, cutout)) {
        // Along the outline's direction the outside lies to the right of an
        // anticlockwise outline and to the left of a clockwise one; a
        // cut-out's edge lies on the side of its hole.
        bool plus = !antiClockwise;
        if (cutout) plus = !plus;
        return MovePoint(point, PerpendicularAngle(angle, plus), half);
    }
    const CPoint plus = MovePoint(point, PerpendicularAngle(angle, true), half);
    const CPoint minus = MovePoint(point, PerpendicularAngle(angle, false), half);
    const long toPlus = RoundedDistance(plus, reference);
    const long toMinus = RoundedDistance(minus, reference);
    // At equal distances, as when the reference lies on the line itself, nearer and farther still
    // get opposite edges.
    if (toPlus == toMinus) return nearer ? minus : plus;
    // With toPlus 10 and toMinus 30, nearer picks plus and farther picks minus.
    return (toPlus < toMinus) == nearer ? plus : minus;
}

CPoint GetRequiredSegmentEdge(CDesignItem* item, POSITION segment, CPoint& point, bool nearer, bool antiClockwise,
                              CPoint reference, bool horizontal, bool vertical) {
    CShape* shape = ShapeOf(item);
    // An item without a shape, or a segment position that is not current, leaves the point as it
    // is.
    if (!shape || !IsCurrentSegment(*shape, segment)) return point;
    const CSegment& s = shape->GetSegment(segment);
    CAngle direction = SegmentDirection(s, point);
    // Where two segments meet, one segment's direction does not settle the side, so the measuring
    // direction is used there instead.
    const bool atVertex = PointsWithin(point, s.Start(), kVertexWindow) || PointsWithin(point, s.End(), kVertexWindow);
    if (atVertex) {
        const CAngle base = horizontal ? CAngle(0)
                            : vertical ? CAngle(CAngle::kQuarterTurn)
                                       : PointAngle(reference, point);
        // GetRequiredEdge turns by a quarter once more, so the step ends up along base, the
        // measuring direction.
        direction = PerpendicularAngle(base, true);
    }
    const long width = shape->GetWidth();
    const CPoint edge = GetRequiredEdge(item, width, point, direction, nearer, antiClockwise, reference);
    if (!atVertex) return edge;
    // A half turn swaps the two sides. This matters where the winding decides; where the reference
    // decides, the same edge wins again except at equal distances.
    CAngle turned = AngleSum(direction, CAngle(CAngle::kHalfTurn));
    const CPoint other = GetRequiredEdge(item, width, point, turned, nearer, antiClockwise, reference);
    // On a tie the first edge is kept.
    return OutlineDistance(*shape, other) > OutlineDistance(*shape, edge) ? other : edge;
}

UINT GetDimensionAttachedInfo(int flags, POSITION segment, CDesignItem*& item) {
    const UINT given = static_cast<UINT>(flags);
    // The caller's pointer is changed to the whole instance. The segment is then ignored, and of
    // the given flags only kAngularLines survives.
    if (item && item->GetSymbolInstance()) {
        item = item->GetSymbolInstance();
        return given & CAttachment::kAngularLines;
    }
    return segment ? given | CAttachment::kOnSegment : given;
}

bool IsAttachedDimension(CDesignItem* item) {
    auto* dimension = dynamic_cast<CDimension*>(item);
    return dimension && (dimension->GetStartAttachment() || dimension->GetEndAttachment());
}

bool IsAttachedDimensionAtBothEnds(CDesignItem* item) {
    auto* dimension = dynamic_cast<CDimension*>(item);
    return dimension && dimension->GetStartAttachment() && dimension->GetEndAttachment();
}

bool CanAttachDimensionOrCallout(CDesignItem* item) {
    if (!item) return false;
    // Comes before the type tests, so an item belonging to a symbol instance is accepted even if
    // its type is refused below.
    if (item->GetSymbolInstance() || dynamic_cast<CBus*>(item)) return true;
    if (dynamic_cast<CTextPosition*>(item) || dynamic_cast<CCallOut*>(item) || dynamic_cast<CCallOutShape*>(item) ||
        dynamic_cast<CDimension*>(item) || dynamic_cast<CDimensionArrow*>(item))
        return false;
    // A junction of a board stands on no schematic page.
    const auto* junction = dynamic_cast<CJunction*>(item);
    const bool boardJunction = junction && !junction->page;
    // Types not named in these lists are accepted, so a new item type can be attached unless it is
    // added here.
    return !(dynamic_cast<CDimensionLine*>(item) || boardJunction || dynamic_cast<CConnection*>(item) ||
             dynamic_cast<CVia*>(item) || dynamic_cast<CTeardrop*>(item) || dynamic_cast<COrigin*>(item));
}

namespace {

bool IsLinear(const CDimension* dimension) {
    const int kind = dimension->GetKind();
    return kind != 8 && kind != 16;
}

} // namespace

bool IsDirectionalDimension(CDimension* dimension) {
    return dimension && IsLinear(dimension) && (dimension->GetAppearance() & 0x200) != 0;
}

bool IsDirectionalDimensionBase(CDimension* dimension) {
    // Both bits must be set, so a dimension that passes here passes IsDirectionalDimension too.
    return dimension && IsLinear(dimension) && (dimension->GetAppearance() & 0x4200) == 0x4200;
}

void SetAppearanceNonDirectional(CDesign* design, int& appearance) {
    appearance &= ~(0x200 | 0x4000 | 0x10000);
    const UINT defaults = design ? design->GetDesignDefaults()->dimensionAppearance : 0;
    // Bit 0x100000 stays only if the design's defaults have it as well; no design counts as no
    // defaults. An appearance of 0x104200 becomes 0x100000 with that default and 0 without it.
    if ((defaults & 0x100000) == 0) appearance &= ~0x100000;
}
