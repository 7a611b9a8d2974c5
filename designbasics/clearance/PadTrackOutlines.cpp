/*
 * Builds the outlines of pads and track segments, and picks the one a connect point shows on a
 * layer. That choice filters by layer and layer class first, then either hands back an outline the
 * design already has or builds a new one through the predefined or the growing CreateShape. Its
 * result should go to FreeConnectPtShape, which can take either sort. New outlines are allocated
 * without exceptions, so running out of memory for one gives null.
 */
#include "designbasics/clearance/ClearanceShapes.h"

#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/pellan/ArcFunctions.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

namespace {

// The growth-mode word of pad outlines.
constexpr UINT kPadGrowMode = 252;

// The sign comes from direction alone and that of the sweep is dropped: a value of -900 with
// direction set gives 900, and 900 without it gives -900.
int Sweep(const CAngle& sweep, bool direction) {
    const int magnitude = std::abs(sweep.Value());
    return direction ? magnitude : -magnitude;
}

} // namespace

CPredefinedShape* CreateShape(EPredefinedShape kind, long sizeA, long sizeB, long chamfer, const CAngle& rotation,
                              const CPoint& position, long grow, bool flag) {
    // The margin applies at both ends of each size, so a size of 100 with grow -50 comes to 0 and
    // gives null.
    const long a = sizeA + 2 * grow, b = sizeB + 2 * grow;
    if (b < 1 || a < 1) return nullptr;
    // A chamfer of 100 becomes 129 for grow 50, as 0.586 * 50 rounds to 29, and 0 for grow -200. A
    // chamfer of 0 stays 0 however far the pad grows.
    long grownChamfer = 0;
    // The leg of a 45-degree cut moves by (2 - sqrt 2) grow when the sides
    // and the cut all move by grow; a shrunk cut stops at a square corner.
    if (chamfer > 0) grownChamfer = std::max(0L, chamfer + Round((2.0 - std::numbers::sqrt2) * grow));
    auto* shape = new (std::nothrow) CPredefinedShape;
    if (!shape) return nullptr;
    shape->Set(kind, b, a, grownChamfer, flag);
    shape->Rotation(rotation);
    shape->ShiftBy(position);
    for (POSITION c = shape->FirstCutoutPosn(); c;) {
        CShape* cutout = shape->GetCutout(c);
        shape->NextCutout(c);
        // Cut-outs need their own move, with the turn before the shift: turning afterwards would
        // swing them about the origin.
        cutout->RotateBy(rotation);
        cutout->ShiftBy(position);
    }
    return shape;
}

CBoundaryShape* CreateShape(CShape* outline, long grow) {
    if (!outline || !outline->IsClosed() || outline->IsEmpty()) return nullptr;
    if (outline->IsCircle()) {
        const CSegment& last = outline->GetSegment(outline->LastPosn());
        // Circles are rebuilt from centre and radius instead of being grown, so a radius of 50
        // with grow -50 gives 0 and hence null.
        const long radius = Round(last.Radius()) + grow;
        if (radius <= 0) return nullptr;
        const CPoint centre(static_cast<int>(Round(last.Centre().x)), static_cast<int>(Round(last.Centre().y)));
        return new (std::nothrow) CBoundaryShape(CShape::Circle(centre, static_cast<int>(radius)));
    }
    // Growing a copy leaves the caller's outline as it was; a grow of 0 yields the plain copy.
    auto* grown = new (std::nothrow) CBoundaryShape(*outline);
    if (grown && grow != 0) grown->Grow(static_cast<int>(grow), kPadGrowMode);
    return grown;
}

void CreateShape(CShape* target, long width, const CPoint& start, const CPoint& end, const CAngle& sweep,
                 bool direction) {
    if (!target) return;
    target->DeleteAll();
    if (std::llabs(static_cast<long long>(start.x) - end.x) <= 2 &&
        std::llabs(static_cast<long long>(start.y) - end.y) <= 2) {
        *target = CShape::Circle(start, static_cast<int>(width / 2));
        target->SetClosed(true);
        return;
    }
    const int cap = direction ? CAngle::kHalfTurn : -CAngle::kHalfTurn;
    CPoint a1, b1, a2, b2;
    ArcEnd(width, true, a1, b1, start, end, sweep, direction);
    // The outline runs through the start cap from a1 to b1, along one side to a2, through the end
    // cap to b2 and back to a1. The second side runs backwards, hence the opposite turn for its
    // arc.
    target->Start(a1);
    const POSITION startCap = target->ArcTo(b1, cap);
    ArcEnd(width, false, a2, b2, start, end, sweep, direction);
    if (sweep.Value() == 0) {
        target->LineTo(a2);
        target->ArcTo(b2, cap);
        target->LineTo(a1);
    } else {
        const int turn = Sweep(sweep, direction);
        target->ArcTo(a2, turn);
        const POSITION endCap = target->ArcTo(b2, cap);
        const POSITION inner = target->ArcTo(a1, -turn);
        const CLargePoint centre = ArcCentre(start, end, sweep, direction);
        const long radius = Round(PointLargeDistance(CLargePoint(start), centre));
        if (width > radius) {
            // A tight arc: its caps may cross on the inner side, where they
            // then meet instead of the inner arc.
            const CSegment& e = target->GetSegment(endCap);
            const CSegment& s = target->GetSegment(startCap);
            std::vector<CLargePoint> crossings;
            ArcIntersect(crossings, e.Start(), e.End(), CAngle(std::abs(e.Sweep())), e.IsAntiClockwise(), s.Start(),
                         s.End(), CAngle(std::abs(s.Sweep())), s.IsAntiClockwise(), false, false);
            if (!crossings.empty()) {
                const CPoint x(static_cast<int>(Round(crossings.front().x)), static_cast<int>(Round(crossings.front().y)));
                // Both caps now share the crossing, so the outline stays connected once the inner
                // arc between them is removed.
                target->GetSegment(endCap).SetEnd(x);
                target->GetSegment(startCap).SetStart(x);
                target->RemoveSegment(inner);
            }
        }
    }
    target->Close();
}

CBoundaryShape* CreateShape(long width, const CPoint& start, const CPoint& end, const CAngle& sweep, bool direction) {
    auto* shape = new (std::nothrow) CBoundaryShape;
    if (shape) CreateShape(shape, width, start, end, sweep, direction);
    return shape;
}

CBoundaryShape* CreateConnectPtShape(CConnectPoint* point, CLayer* layer) {
    if (!point || !layer) return nullptr;
    const int type = layer->GetEffectiveType();
    if (type == CLayer::kDrawingType || type == CLayer::kOutlineType) return nullptr;
    if (!layer->Contains(point->GetLayer())) return nullptr;
    const CLayerClass* layerClass = layer->GetLayerClass();
    // A layer without a class skips these filters and is treated as showing pads.
    if (layerClass) {
        if (!layerClass->IsEnabled(CLayerClass::kPadsShown) && !layerClass->IsEnabled(CLayerClass::kDrillsShown))
            return nullptr;
        if (!layerClass->IsEnabled(point, layer->key)) return nullptr;
    }
    const CPadStyle* style = point->GetStyle();
    if (!style) return nullptr;
    // A layer that shows drills only.
    if (layerClass && !layerClass->IsEnabled(CLayerClass::kPadsShown))
        return style->IsDrilled() ? new (std::nothrow) CDrill(style, point->GetPosition()) : nullptr;
    // An exception replaces the style's pad altogether, so no oversize is applied to it.
    if (CPadStyleException* exception = style->GetException(layer, true))
        return exception->GetSecondSize() > 0 ? exception : nullptr;
    if (style->GetSecondSize() <= 0) return nullptr;
    const long oversize = layer->GetPadOversize(style);
    CBoundaryShape* own = point->GetShape(nullptr, false);
    if (oversize == 0 || style->GetKind() == kRing) return own;
    // Stops only pads shrunk away in both sizes. Sizes 100 and 40 with oversize -60 get past, but
    // 40 - 120 is below 1, so the predefined CreateShape returns null for them.
    if (-oversize >= style->GetSecondSize() && -oversize >= style->GetFirstSize()) return nullptr;
    if (style->GetKind() == kFreeOutline) {
        // The style's outline lies about the origin: grow the placed one.
        if (own) return CreateShape(own, oversize);
        // The cast is needed because CreateShape takes a non-const outline; it only reads and
        // copies it.
        CBoundaryShape* grown = CreateShape(const_cast<CPadStyle*>(style), oversize);
        if (grown) grown->ShiftBy(point->GetPosition());
        return grown;
    }
    // The offset is turned with the pad before it is added, so it keeps its place relative to the
    // turned outline.
    const CPoint position = point->GetPosition() + PointRotate(style->GetOffset(), CPoint(), style->GetRotation());
    return CreateShape(style->GetKind(), style->GetSecondSize(), style->GetFirstSize(), style->GetChamfer(),
                       style->GetRotation(), position, oversize, true);
}

void FreeConnectPtShape(CBoundaryShape* shape) {
    if (shape && !shape->GetOwner()) delete shape;
}
