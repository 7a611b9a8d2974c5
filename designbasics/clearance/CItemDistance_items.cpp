// Nearest points between design items on a layer: segment items, pads and
// vias, coppers, templates and areas, over the layers a layer stands for.
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/clearance/OutlineQueries.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CPcbItems.h"

#include <algorithm>
#include <utility>

using namespace clearance_detail;

namespace {

// Set in a layer's flags, this bit makes the two-item NearPoints search layer by layer even for
// ordinary pads.
constexpr unsigned kLayerSearchFlag = 0x8;
// As a search key it switches the key filter off, and as a layer's own key it forces the layer
// search.
constexpr int kEveryLayerKey = 3;

// The layers a layer stands for that a search visits: itself and the
// copper layers among them, of the key when one is given. visit answers
// false to stop.
template <class Visit>
void ForEachLayer(CLayer* layer, int key, Visit&& visit) {
    POSITION pos = nullptr;
    for (CLayer* l = layer->FirstLayer(pos); l; l = layer->NextLayer(pos)) {
        // The starting layer is let through whatever its type; only the other layers have to be
        // electrical.
        if (l != layer && l->GetEffectiveType() != CLayer::kElectricalType) continue;
        // A negative key or kEveryLayerKey accepts every key. Any other value, such as 1, admits
        // only layers with that key, and this can drop the starting layer too.
        if (key >= 0 && key != kEveryLayerKey && l->key != key) continue;
        if (!visit(l)) return;
    }
}

// An item's outline on one layer, as a layer search takes it: a pad or via
// adjusted for the layer (drill, oversize), with what it made freed by the
// holder.
struct LayerOutline {
    // Held here and not inside Take, so that it lives as long as the shape worked out with its
    // help.
    CDrill drill;
    // Owned: released by the next Take or by the destructor. The shape may point at it, so an
    // outline from Take is good only until the next call.
    CBoundaryShape* grown = nullptr;
    CBoundaryShape* shape = nullptr;
    LayerOutline() = default;
    LayerOutline(const LayerOutline&) = delete;
    LayerOutline& operator=(const LayerOutline&) = delete;
    ~LayerOutline() { delete grown; }

    // Returns null when the item has no outline on the layer, which callers treat as a layer to
    // skip, not as a failure of the search.
    CBoundaryShape* Take(CDesignItem* item, CLayer* layer, bool flag) {
        delete grown;
        // Cleared at once because not every branch below sets it again; a stale pointer would be
        // deleted a second time.
        grown = nullptr;
        if (auto* point = dynamic_cast<CConnectPoint*>(item)) {
            shape = point->GetShape(layer, flag);
            CItemDistance::AdjustConnectPointShape(point, shape, drill, grown, layer);
        } else if (auto* area = dynamic_cast<CArea*>(item)) {
            shape = &area->Shape();
        } else {
            shape = dynamic_cast<CBoundaryShape*>(item);
        }
        return shape;
    }
};

// Frees an outline from GetItemShapeForLayer when it goes out of scope.
struct ItemOutline {
    // May be null when the item has no outline on the layer, so each user tests it before
    // measuring.
    CBoundaryShape* shape;
    ItemOutline(CDesignItem* item, CLayer* layer, bool flag, bool land)
        : shape(CItemDistance::GetItemShapeForLayer(item, layer, flag, land)) {}
    ItemOutline(const ItemOutline&) = delete;
    ItemOutline& operator=(const ItemOutline&) = delete;
    ~ItemOutline() { CItemDistance::FreeItemShapeForLayer(shape); }
};

// Tells whether one outline could misstate either item because its pad may differ from layer to
// layer. The layer must not be null, so callers test it first.
bool NeedsLayerSearch(CDesignItem* a, CDesignItem* b, const CLayer* layer) {
    return CItemDistance::IsExceptionPad(a) || CItemDistance::IsExceptionPad(b) ||
           CItemDistance::IsOversizedPad(a, layer) || CItemDistance::IsOversizedPad(b, layer);
}

bool IsTemplate(const CDesignItem* item) {
    return dynamic_cast<const CTemplateShape*>(item) != nullptr;
}

// The segment's start on the filled outline it does not belong to.
bool StartsOnCopper(const CCommonSegment* segment, const CBoundaryShape* outline) {
    const bool own = segment->GetShape() == outline;
    // The fill test comes first, so containment is worked out only for filled outlines.
    const bool inside = outline->GetFilled() && outline->Contains(CLargePoint(segment->GetSegment().Start()), true);
    // For another item's filled outline this is simply inside. For the segment's own outline the
    // sense is reversed, so a start lying inside it is not taken for an overlap and the distance
    // is measured. Unfilled outlines give false.
    return inside != own && outline->GetFilled();
}

// A segment item against another item's outline on the layer.
long SegmentAgainstItem(const CCommonSegment* segment, CDesignItem* item, CLayer* layer, bool land, bool flag,
                        bool segmentFirst, CPoint points[2], POSITION positions[2]) {
    ItemOutline outline(item, layer, flag, land);
    if (!outline.shape) return -1;
    // The caller's order of items decides which slot the outline fills. The segment's slot in
    // positions stays null, as the caller set it.
    const int itemSlot = segmentFirst ? 1 : 0;
    if (StartsOnCopper(segment, outline.shape)) {
        points[0] = points[1] = segment->GetSegment().Start();
        positions[itemSlot] = outline.shape->FirstPosn();
        return 0;
    }
    CPoint pts[2];
    POSITION at = nullptr;
    const long d = CItemDistance::NearPoints(segment, outline.shape, outline.shape->FirstPosn(),
                                             outline.shape->CountSegments(), pts, at);
    // The call above puts the segment's point first, so the two are exchanged when the segment is
    // the caller's second item.
    points[0] = pts[segmentFirst ? 0 : 1];
    points[1] = pts[segmentFirst ? 1 : 0];
    positions[itemSlot] = at;
    return d;
}

long SegmentGap(const CCommonSegment* a, const CCommonSegment* b, CPoint points[2]) {
    CLargePoint m, t;
    const double d = a->GetSegment().NearPoints(b->GetSegment(), m, t);
    points[0] = ToPoint(m);
    points[1] = ToPoint(t);
    return std::max(0L, Round(d) - (a->GetWidth(true) + b->GetWidth(true)) / 2);
}

// Two templates: edge to edge, and 0 when one holds the other.
long TemplateDistance(const CBoundaryShape* a, const CBoundaryShape* b, CPoint points[2], POSITION positions[2]) {
    CLargePoint pts[2];
    POSITION at[2] = {nullptr, nullptr};
    // Naming CShape picks the plain outline measurement over the one CBoundaryShape offers.
    double d = a->CShape::NearPoints(*b, pts, at, false);
    if (d < 0) return -1;
    points[0] = ToPoint(pts[0]);
    points[1] = ToPoint(pts[1]);
    positions[0] = at[0];
    positions[1] = at[1];
    long r = Round(d);
    // Edges that do not meet leave each outline wholly inside or wholly outside the other, so one
    // start point from each is enough to decide. The points keep the nearest edge places even when
    // the answer becomes 0.
    if (r != 0 && (a->Contains(CLargePoint(b->StartPoint()), true) || b->Contains(CLargePoint(a->StartPoint()), true)))
        r = 0;
    return r;
}

// Collects the smallest distance over the visited layers, with -1 standing for nothing found yet.
struct Best {
    long distance = -1;
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
    // Kept apart from the caller's layer, which the walk is still reading, and handed over by
    // Report at the end.
    CLayer* layer = nullptr;
    void Offer(long d, const CPoint pts[2], const POSITION at[2], CLayer* l) {
        // Only a strictly smaller distance replaces the held one, so the first layer wins a tie.
        // Offers of 40, -1, 40 and 25 end with 25; without the last, the first 40 and its layer
        // would stand.
        if (d == -1 || (distance != -1 && distance <= d)) return;
        distance = d;
        points[0] = pts[0];
        points[1] = pts[1];
        positions[0] = at[0];
        positions[1] = at[1];
        layer = l;
    }
    // With nothing found the outputs are left untouched, so layer still names the caller's own
    // layer.
    long Report(CPoint out[2], POSITION outPositions[2], CLayer*& outLayer) const {
        if (distance == -1) return -1;
        out[0] = points[0];
        out[1] = points[1];
        outPositions[0] = positions[0];
        outPositions[1] = positions[1];
        outLayer = layer;
        return distance;
    }
};

} // namespace

long CItemDistance::NearPoint(const CPoint& point, CDesignItem* item, CLayer* layer, CPoint& nearPoint, bool flag) {
    if (auto* segment = dynamic_cast<CCommonSegment*>(item)) {
        CLargePoint nearest;
        segment->GetSegment().NearPoint(CLargePoint(point), nearest);
        nearPoint = ToPoint(nearest);
        // The width is taken off as half a band: a point 130 from the centre line of a segment 100
        // wide is 80 away, and one inside the band is at 0. The near point itself lies on the
        // centre line.
        return std::max(0L, Round(std::hypot(nearest.x - point.x, nearest.y - point.y)) - segment->GetWidth(true) / 2);
    }
    ItemOutline outline(item, layer, flag, flag);
    if (!outline.shape) return -1;
    return NearPoint(point, outline.shape, nearPoint);
}

// Measures an item against a run of count segments of shape from start. On a layer search, layer
// comes back as the one where the smallest distance was found.
long CItemDistance::NearPoints(CDesignItem* item, const CCommonShape* shape, CLayer*& layer, POSITION start, int count,
                               CPoint points[2], POSITION positions[2], bool flag) {
    positions[0] = positions[1] = nullptr;
    if (!item || !shape) return -1;
    if (auto* segment = dynamic_cast<CCommonSegment*>(item)) return NearPoints(segment, shape, start, count, points, positions[1]);
    // The null test must stay first, because IsOversizedPad is asked about that layer.
    if (!layer || !(IsExceptionPad(item) || IsOversizedPad(item, layer))) {
        ItemOutline outline(item, layer, flag, flag);
        if (!outline.shape) return -1;
        return NearPoints(outline.shape, shape, start, count, points, positions);
    }
    Best best;
    LayerOutline outline;
    ForEachLayer(layer, -1, [&](CLayer* l) {
        auto* point = dynamic_cast<CConnectPoint*>(item);
        // Only connect points have a shape to fetch here; for any other item each layer is skipped
        // and the search reports -1.
        CBoundaryShape* s = point ? point->GetShape(l, flag) : nullptr;
        if (!s) return true;
        // Each layer may grow its own outline, so the previous one is released before the pointer
        // is reused.
        delete outline.grown;
        outline.grown = nullptr;
        const CLayerClass* layerClass = l->GetLayerClass();
        const long oversize = layerClass ? layerClass->padOversize : 0;
        auto* pad = dynamic_cast<CPadShape*>(s);
        if (oversize != 0 && !(pad && pad->IsPadStyleException())) {
            const CPadStyle* style = point->GetStyle();
            // A negative oversize shrinks the pad, and at least one dimension must survive it.
            // With -30, a 40 by 20 pad passes because 30 is less than 40, while a 25 by 20 pad
            // keeps its own outline.
            if (style && style->GetKind() != kRing &&
                (-oversize < style->GetSecondSize() || -oversize < style->GetFirstSize())) {
                outline.grown = CreateShape(s, oversize);
                if (outline.grown) s = outline.grown;
            }
        } else {
            AdjustConnectPointShape(point, s, outline.drill, outline.grown, l);
        }
        // Tested a second time because the adjustment above was handed s in between.
        if (!s) return true;
        CPoint pts[2];
        POSITION at[2] = {nullptr, nullptr};
        const long d = NearPoints(s, shape, start, count, pts, at);
        at[0] = nullptr; // only the shape's position is reported
        best.Offer(d, pts, at, l);
        // Touching cannot be bettered, so a distance of 0 ends the walk.
        return best.distance != 0;
    });
    return best.Report(points, positions, layer);
}

// Chooses the method by kind: a first item that is a segment is settled without a layer search,
// then come layers that need searching, then single outlines, and templates last. A template
// compared with anything but another template ends in -1 unless the layer search took the pair.
long CItemDistance::NearPoints(CDesignItem* first, CDesignItem* second, CLayer*& layer, CPoint points[2],
                               POSITION positions[2], int key, int slot, bool flag, bool land) {
    positions[0] = positions[1] = nullptr;
    if (!first || !second) return -1;
    auto* segment1 = dynamic_cast<CCommonSegment*>(first);
    auto* segment2 = dynamic_cast<CCommonSegment*>(second);
    if (segment1) {
        if (segment2) return SegmentGap(segment1, segment2, points);
        return SegmentAgainstItem(segment1, second, layer, land, flag, true, points, positions);
    }
    if (layer && ((layer->flags & kLayerSearchFlag) || layer->key == kEveryLayerKey ||
                  NeedsLayerSearch(first, second, layer))) {
        Best best;
        // Carries an overlap out of the visitor, whose own return value can only stop the walk.
        bool touching = false;
        LayerOutline outline1, outline2;
        ForEachLayer(layer, key, [&](CLayer* l) {
            CBoundaryShape* s1 = outline1.Take(first, l, flag);
            if (!s1) return true;
            CPoint pts[2];
            POSITION at[2] = {nullptr, nullptr};
            long d;
            if (segment2) {
                if (s1->GetFilled() && s1->Contains(CLargePoint(segment2->GetSegment().Start()), true)) {
                    touching = true;
                    return false;
                }
                CPoint onSegment[2];
                POSITION onShape = nullptr;
                d = NearPoints(segment2, s1, s1->FirstPosn(), s1->CountSegments(), onSegment, onShape);
                // The segment is the second item here but comes first in the result, so points are
                // exchanged and the position goes to the first slot.
                pts[0] = onSegment[1];
                pts[1] = onSegment[0];
                at[0] = onShape;
            } else {
                CBoundaryShape* s2 = outline2.Take(second, l, flag);
                if (!s2) return true;
                // Slot -1 means no cut-out map is consulted, so cut-outs of these outlines are
                // walked one by one.
                d = NearPoints(s1, s2, pts, at, -1);
            }
            best.Offer(d, pts, at, l);
            return best.distance != 0;
        });
        if (touching) {
            // On this exit layer keeps the caller's value and both positions stay null.
            points[0] = points[1] = segment2->GetSegment().Start();
            return 0;
        }
        return best.Report(points, positions, layer);
    }
    if (!IsTemplate(first)) {
        if (segment2) return SegmentAgainstItem(segment2, first, layer, land, flag, false, points, positions);
        ItemOutline outline1(first, layer, flag, land), outline2(second, layer, flag, land);
        if (!outline1.shape || !outline2.shape) return -1;
        return NearPoints(outline1.shape, outline2.shape, points, positions, slot);
    }
    if (IsTemplate(second))
        return TemplateDistance(static_cast<CTemplateShape*>(first), static_cast<CTemplateShape*>(second), points,
                                positions);
    return -1;
}

// Works like the two-item NearPoints, but the distance is taken either inside the given area or
// outside the areas found through areaSlot. The layer's flags and key do not force a search here,
// and segments get no branch of their own.
long CItemDistance::NearPointsUsingAreas(CDesignItem* first, CDesignItem* second, CLayer*& layer, CPoint points[2],
                                         POSITION positions[2], int key, int, long spacing, CArea* area, int areaSlot,
                                         long tolerance, bool flag) {
    positions[0] = positions[1] = nullptr;
    if (!first || !second) return -1;
    // One choice shared by the layer search and the single-outline path, so both apply the same
    // area rule.
    auto measure = [&](const CShape* a, const CShape* b, CPoint pts[2], POSITION at[2]) {
        return area ? NearPointsWithinArea(a, b, &area->Shape(), spacing, pts, at, tolerance)
                    : NearPointsOutsideAreas(a, b, areaSlot, spacing, pts, at, tolerance);
    };
    if (layer && NeedsLayerSearch(first, second, layer)) {
        Best best;
        LayerOutline outline1, outline2;
        ForEachLayer(layer, key, [&](CLayer* l) {
            CBoundaryShape* s1 = outline1.Take(first, l, flag);
            CBoundaryShape* s2 = outline2.Take(second, l, flag);
            if (!s1 || !s2) return true;
            CPoint pts[2];
            POSITION at[2] = {nullptr, nullptr};
            // Arguments are evaluated before Offer's body runs, so pts and at are already filled
            // when Offer reads them.
            best.Offer(measure(s1, s2, pts, at), pts, at, l);
            return best.distance != 0;
        });
        return best.Report(points, positions, layer);
    }
    if (!IsTemplate(first)) {
        ItemOutline outline1(first, layer, flag, flag), outline2(second, layer, flag, flag);
        if (!outline1.shape || !outline2.shape) return -1;
        return measure(outline1.shape, outline2.shape, points, positions);
    }
    // Two templates are compared directly; area, spacing and tolerance have no part in it.
    if (IsTemplate(second))
        return TemplateDistance(static_cast<CTemplateShape*>(first), static_cast<CTemplateShape*>(second), points,
                                positions);
    return -1;
}
