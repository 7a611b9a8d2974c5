/*
 * Cuts an outline and its cut-outs into pieces where rule check areas begin or end. The setup
 * methods walk the segments against each area, collect ordered change points in a list, and then
 * note on each change point which areas hold the middle of the piece after it. The list goes to
 * the caller or into a workspace slot of the outline. FirstSubSegment and NextSubSegment then
 * replay outline and list together, one piece per call, with their place kept in the control
 * structure. The change points hold pointers into the outline's segments, so the outline must stay
 * unchanged while a list is in use.
 */
#include "designbasics/clearance/CDrcAreas.h"

#include "designbasics/clearance/CItemDistance.h"
#include "designbasics/clearance/OutlineQueries.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLayer.h"
#include "platform/pellan/PointFunctions.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace clearance_detail;

namespace {

// An area without a layer of its own applies on every layer.
bool AcceptsLayer(const CArea* area, const CLayer* layer) {
    return !area->GetLayer() || area->GetLayer()->Contains(layer);
}

// The tolerance is per axis, not a distance: (0, 0) and (2, 2) are near, (0, 0) and (3, 0) are
// not.
bool Near(const CPoint& a, const CPoint& b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

// The direction of travel of the segment at the point on it.
long long DirectionAt(const CSegment& s, const CPoint& at) {
    // For an arc the direction is the tangent, a quarter turn from the radius on the side given by
    // the sense of rotation. The result is not normalized; the caller reduces it.
    if (!s.IsArc()) return PointAngle(s.End(), s.Start());
    const long long radial = PointAngle(CLargePoint(at), s.Centre());
    return radial + (s.IsAntiClockwise() ? CAngle::kQuarterTurn : -CAngle::kQuarterTurn);
}

// The sort key for points on an arc: the unsigned angle swept from the start, whichever way the
// arc turns. Straight segments give 0 and are ordered by distance instead.
CAngle AlongArc(const CSegment& s, const CPoint& to) {
    if (!s.IsArc() || RoundedDistance(s.Start(), to) == 0) return CAngle();
    return CAngle(std::abs(ArcAngleGivenCentre(s.Start(), to, s.Centre(), s.IsAntiClockwise())));
}

// The caller owns the returned point until it hands it to a list. The segment is only referenced.
tag_SEG_AREA_INTERSECT* MakeChangePoint(const CPoint& at, int number, const CSegment* segment, POSITION position,
                                        CAngle crossingAngle, unsigned char crossing) {
    auto* r = new tag_SEG_AREA_INTERSECT;
    r->point = at;
    r->segment = segment;
    r->segmentPosition = position;
    r->segmentNumber = number;
    r->positionAlongArc = segment ? AlongArc(*segment, at) : CAngle();
    r->crossingAngle = crossingAngle;
    r->crossing = crossing;
    return r;
}

// Adds a change point in order; one within 2 units of a point already on
// the segment only marks that one a crossing.
void AddChangePoint(CSegAreaIntersectList& list, const CPoint& at, int number, const CSegment* segment,
                    POSITION position, CAngle crossingAngle, unsigned char crossing) {
    // The list is ordered by segment number, then by the way along the segment. The unique_ptr
    // frees the new point when it merges into one already there; release() hands it over when it
    // is inserted.
    std::unique_ptr<tag_SEG_AREA_INTERSECT> point(MakeChangePoint(at, number, segment, position, crossingAngle, crossing));
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) {
        tag_SEG_AREA_INTERSECT* r = list.GetAt(pos);
        if (r->segmentNumber < number) continue;
        if (r->segmentNumber == number) {
            // The point already there keeps its place and crossing angle. A corner shared by two
            // area segments is found twice and so ends as one change point.
            if (Near(r->point, at)) {
                if (crossing == 1) r->crossing = 1;
                return;
            }
            // Distance from the start orders points on a straight segment; on an arc the swept
            // angle must be used, as the chord shrinks again beyond half a turn.
            const bool after = segment && segment->IsArc()
                                   ? r->positionAlongArc > point->positionAlongArc
                                   : RoundedDistance(segment->Start(), r->point) > RoundedDistance(segment->Start(), at);
            if (!after) continue;
        }
        list.TransferInsertBefore(pos, point.release());
        return;
    }
    list.TransferAddTail(point.release());
}

// Makes the list at most once, so several areas can add to the same one. It is seeded with the
// outline's start as a plain point, not a crossing, so that the pieces before the first crossing
// have an entry to carry their areas. An empty outline leaves the list empty.
void MakeList(CSegAreaIntersectList*& list, const CBoundaryShape* outline) {
    if (list) return;
    list = new CSegAreaIntersectList;
    const POSITION first = outline->FirstPosn();
    if (!first) return;
    const CSegment& s = outline->GetSegment(first);
    list->TransferAddTail(MakeChangePoint(s.Start(), 1, &s, first, CAngle(), 0));
}

// The point halfway along the piece from the change point to end.
CPoint PieceMiddle(const tag_SEG_AREA_INTERSECT& r, const tag_SEG_AREA_INTERSECT* next, const CPoint& end) {
    const CSegment& s = *r.segment;
    if (s.IsArc()) {
        // Both angles count from the arc's start, so their mean is the middle: change points at 20
        // and 80 degrees give 50, turned to -50 on a clockwise arc. Without a next point the piece
        // runs to the full sweep. The start is then rotated about the centre by that angle.
        const long long endAlong = next ? next->positionAlongArc.Value() : std::abs(s.Sweep());
        long long half = (endAlong + r.positionAlongArc.Value()) / 2;
        if (!s.IsAntiClockwise()) half = -half;
        const double a = CAngle(CAngle::Normalized(half)).Radians();
        const CLargePoint c = s.Centre();
        const double dx = s.Start().x - c.x, dy = s.Start().y - c.y;
        return ToPoint(CLargePoint(c.x + dx * std::cos(a) - dy * std::sin(a), c.y + dx * std::sin(a) + dy * std::cos(a)));
    }
    if (RoundedDistance(r.point, end) <= 10) return end;
    // The sum is formed in 64 bits, since two large int coordinates could overflow.
    return CPoint(static_cast<int>((static_cast<long long>(r.point.x) + end.x) / 2),
                  static_cast<int>((static_cast<long long>(r.point.y) + end.y) / 2));
}

// The workspace calls this to free the list that SetupShapeDrcAreaIntersectionsWs stored in the
// slot.
void DeleteChangePoints(int slot, CDesignItem* item) {
    delete reinterpret_cast<CSegAreaIntersectList*>(item->Workspace().GetValue(slot));
}

} // namespace

// The list is overwritten with null first, so a list the caller still holds must be freed before.
// On return the caller owns the new one; it stays null when no area holds or crosses the outline.
int CDrcAreas::SetupShapeDrcAreaIntersections(CDesign* design, const CBoundaryShape* outline, CLayer* layer,
                                              const CBox* box, CSegAreaIntersectList*& list) {
    list = nullptr;
    int state = kNoArea;
    if (!design || !outline) return state;
    const CBox reach = box ? *box : outline->Box();
    POSITION pos = nullptr;
    for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true))
        if (AcceptsLayer(area, layer) && area->GetBasicExtents().Covers(reach) != 0)
            AddShapeDrcAreaIntersections(&area->Shape(), outline, list, state);
    // Must follow the loop over all areas: a crossing added later would split a piece whose areas
    // had already been noted.
    SetupDrcAreaIntersectionsList(design, layer, list, nullptr, nullptr);
    return state;
}

int CDrcAreas::SetupShapeDrcAreaIntersectionsWs(CDesign* design, const CBoundaryShape* outline, CLayer* layer,
                                                const CBox* box, int& slot) {
    CSegAreaIntersectList* list = nullptr;
    const int state = SetupShapeDrcAreaIntersections(design, outline, layer, box, list);
    if (!list) return state;
    // A slot of -1 means not yet allocated. The first call that yields a list allocates it, and
    // the caller keeps the number for later calls. Copying is turned off because the value is a
    // bare pointer that the delete function frees; two items holding it would free it twice.
    if (slot == -1) {
        slot = CWorkspace::Allocate();
        CWorkspace::SetNoCopy(slot);
        CWorkspace::SetDeleteFunction(slot, DeleteChangePoints);
    }
    const_cast<CBoundaryShape*>(outline)->Workspace().SetValue(slot, reinterpret_cast<INT_PTR>(list), false);
    return state;
}

// The list still belongs to the item's workspace; the caller must not delete it.
CSegAreaIntersectList* CDrcAreas::GetSegAreaIntersectList(const CDesignItem* item, int slot) {
    if (!item || slot == -1) return nullptr;
    return reinterpret_cast<CSegAreaIntersectList*>(item->Workspace().GetValue(slot));
}

void CDrcAreas::AddShapeDrcAreaIntersections(const CBoundaryShape* area, const CBoundaryShape* outline,
                                             CSegAreaIntersectList*& list, int& state) {
    if (!area || !outline || outline->IsEmpty()) return;
    // Being inside never lowers a state of kCrossed that an earlier area has set.
    if (area->Contains(CLargePoint(outline->StartPoint()), true)) {
        MakeList(list, outline);
        if (state == kNoArea) state = kInsideArea;
    }
    // The number runs on from the outline through its cut-outs, which keeps the list in walking
    // order: with four outline segments, the first cut-out starts at 5.
    int counter = 0;
    SetupShapeIntersectsWithShape(outline, outline, counter, area, state, list);
    for (POSITION c = outline->FirstCutoutPosn(); c;) {
        const CShape* cutout = outline->NextCutout(c);
        if (cutout->IsEmpty()) continue;
        const POSITION first = cutout->FirstPosn();
        const CSegment& s = cutout->GetSegment(first);
        const bool startInside = !list && area->Contains(CLargePoint(s.Start()), true);
        if (startInside) {
            state = kCrossed;
            MakeList(list, outline);
        }
        // A cut-out is a closed path of its own, so the areas of the last outline piece do not
        // carry over to it. The point at its start gives it a fresh entry.
        if (list) AddChangePoint(*list, s.Start(), counter + 1, &s, first, CAngle(), 0);
        SetupShapeIntersectsWithShape(outline, cutout, counter, area, state, list);
    }
}

void CDrcAreas::SetupShapeIntersectsWithShape(const CBoundaryShape* outline, const CShape* walked, int& counter,
                                              const CBoundaryShape* area, int& state, CSegAreaIntersectList*& list) {
    for (POSITION pos = walked->FirstPosn(); pos;) {
        const POSITION here = pos;
        const CSegment* segment = &walked->GetSegment(pos);
        pos = walked->NextPosn(pos, false);
        ++counter;
        SetupSegmentIntersectsWithShape(outline, walked, segment, here, counter, area, state, list);
        // The area's cut-outs bound it too: a segment running into one leaves the area there.
        for (POSITION c = area->FirstCutoutPosn(); c;)
            SetupSegmentIntersectsWithShape(outline, walked, segment, here, counter, area->NextCutout(c), state, list);
    }
}

void CDrcAreas::SetupSegmentIntersectsWithShape(const CBoundaryShape* outline, const CShape*, const CSegment* segment,
                                                POSITION position, int number, const CShape* areaShape, int& state,
                                                CSegAreaIntersectList*& list) {
    // The buffer keeps its memory between calls, and each thread has its own.
    static thread_local std::vector<CLargePoint> crossings;
    const CBox segmentBox = segment->Box();
    for (POSITION pos = areaShape->FirstPosn(); pos;) {
        const CSegment& u = areaShape->GetSegment(pos);
        pos = areaShape->NextPosn(pos, false);
        if (u.Box().Covers(segmentBox) == 0) continue;
        crossings.clear();
        segment->Crossings(u, crossings);
        if (crossings.empty()) continue;
        state = kCrossed;
        MakeList(list, outline);
        for (const CLargePoint& x : crossings) {
            const CPoint at = ToPoint(x);
            // The remainder keeps the sign of the difference, so a negative one is lifted into the
            // range from 0 up to a quarter turn: directions of 20 and 150 degrees give -130, then
            // -40, then 50. Reversing either segment does not change the result.
            long long angle = (DirectionAt(u, at) - DirectionAt(*segment, at)) % CAngle::kQuarterTurn;
            if (angle < 0) angle += CAngle::kQuarterTurn;
            AddChangePoint(*list, at, number, segment, position, CAngle(static_cast<int>(angle)), 1);
        }
    }
}

// With areaOutline given, only that outline is tested and area is noted; otherwise all rule check
// areas of the design are asked. Areas are appended without clearing, so a second run over the
// same list would note them twice.
void CDrcAreas::SetupDrcAreaIntersectionsList(CDesign* design, CLayer* layer, CSegAreaIntersectList*& list,
                                              const CBoundaryShape* areaOutline, CArea* area) {
    if (!list) return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        tag_SEG_AREA_INTERSECT* r = list->GetAt(pos);
        list->GetNext(pos);
        tag_SEG_AREA_INTERSECT* next = pos ? list->GetAt(pos) : nullptr;
        if (!r->segment) continue;
        const bool sameSegment = next && next->segmentPosition == r->segmentPosition;
        const CPoint end = sameSegment ? next->point : r->segment->End();
        // The middle is tested because the ends of a piece may lie on an area's boundary, where
        // containment says nothing about the piece itself.
        const CPoint middle = PieceMiddle(*r, sameSegment ? next : nullptr, end);
        const CLargePoint m(middle);
        if (areaOutline) {
            if (area && AcceptsLayer(area, layer) && areaOutline->Contains(m, true)) r->areas.push_back(area);
            continue;
        }
        if (!design) continue;
        POSITION at = nullptr;
        for (CArea* a = design->FirstRuleCheckArea(at, true); a; a = design->NextRuleCheckArea(at, true))
            if (AcceptsLayer(a, layer) && a->Shape().Contains(m, true)) r->areas.push_back(a);
    }
}

// Describes the whole segment; SetupSubSegment narrows it afterwards. The sweep is stored
// unsigned, with the sense of rotation in direction, and the centre is left as it was for a
// straight segment.
void CDrcAreas::SetSegInfo(tag_SEG_INFO& info, const CSegment* segment, long width) {
    info.valid = 1;
    info.start = segment->Start();
    info.end = segment->End();
    info.sweep = CAngle(std::abs(segment->Sweep()));
    info.direction = segment->IsAntiClockwise() ? 1 : 0;
    info.isArc = segment->IsArc() ? 1 : 0;
    info.width = width;
    if (segment->IsArc()) info.centre = ToPoint(segment->Centre());
    info.atCrossing = 0;
    info.more = 0;
    info.startAngle = info.endAngle = CAngle();
}

// Starts the walk. The list may be null, in which case each segment comes out whole, with
// firstValue -1 and secondValue 0. Returns false for a missing or empty outline.
bool CDrcAreas::FirstSubSegment(const CBoundaryShape* outline, const CSegAreaIntersectList* list,
                                tag_SUBSEG_CONTROL& control, tag_SEG_INFO& info) {
    control = tag_SUBSEG_CONTROL{};
    control.outline = outline;
    control.walked = outline;
    control.list = list;
    if (list) {
        control.listPosition = list->GetHeadPosition();
        control.next = control.current = control.listPosition ? list->GetAt(control.listPosition) : nullptr;
    }
    control.firstValue = control.current ? control.current->firstValue : -1;
    control.secondValue = control.current ? control.current->secondValue : 0;
    control.firstPiece = 1;
    control.more = 0;
    control.segmentPosition = outline ? outline->FirstPosn() : nullptr;
    control.segment = control.segmentPosition ? &outline->GetSegment(control.segmentPosition) : nullptr;
    if (!control.segment) return false;
    SetSegInfo(info, control.segment, outline->GetWidth());
    SetupSubSegment(info, control);
    return true;
}

// Needs the control and info of the previous call unchanged, as a further piece of the same
// segment starts where info ended. A true result can come with info.valid 0 for a piece to be
// skipped, so callers must check both.
bool CDrcAreas::NextSubSegment(tag_SUBSEG_CONTROL& control, tag_SEG_INFO& info) {
    if (!control.segment) return false;
    control.firstPiece = 0;
    info.valid = 0;
    if (!control.more) {
        control.firstPiece = 1;
        POSITION pos = control.walked->NextPosn(control.segmentPosition, false);
        // From the outline on to its cut-outs, one after another.
        while (!pos) {
            if (control.walked == control.outline) control.cutoutPosition = control.outline->FirstCutoutPosn();
            const CShape* cutout = control.cutoutPosition ? control.outline->NextCutout(control.cutoutPosition) : nullptr;
            if (!cutout) break;
            control.walked = cutout;
            pos = cutout->FirstPosn();
        }
        control.segmentPosition = pos;
        control.segment = pos ? &control.walked->GetSegment(pos) : nullptr;
        if (control.segment) SetSegInfo(info, control.segment, control.walked->GetWidth());
    }
    if (control.segment) SetupSubSegment(info, control);
    return control.segment != nullptr;
}

void CDrcAreas::SetupSubSegment(tag_SEG_INFO& info, tag_SUBSEG_CONTROL& control) {
    info.valid = 1;
    info.more = 0;
    control.more = 0;
    tag_SEG_AREA_INTERSECT* r = control.next;
    // No change point on this segment: it stays whole, and control.current with its values still
    // applies from the last change point passed.
    if (!r || !control.list || r->segmentPosition != control.segmentPosition) return;
    POSITION after = control.listPosition;
    control.list->GetNext(after);
    tag_SEG_AREA_INTERSECT* n = after ? control.list->GetAt(after) : nullptr;
    const bool more = n && n->segmentPosition == r->segmentPosition;
    const CSegment& s = *control.segment;
    bool advance = true;
    if (control.firstPiece) {
        info.start = s.Start();
        info.startAngle = CAngle();
        // Take a segment from (0, 0) to (100, 0) with change points at x = 30 and 70. The first
        // call gives 0 to 30 and leaves the point at 30 as next; the second gives 30 to 70 and
        // moves on to 70; the third gives 70 to 100 with more 0. A change point near the start
        // opens the first piece itself.
        if (!Near(r->point, s.Start())) {
            // A first piece up to the change point; the walk goes on from it.
            info.end = r->point;
            info.atCrossing = 0;
            info.more = 1;
            info.endAngle = r->crossingAngle;
            advance = false;
        } else {
            info.atCrossing = r->crossing;
            info.more = more ? 1 : 0;
            info.end = more ? n->point : s.End();
            info.startAngle = r->crossingAngle;
            info.endAngle = more ? n->crossingAngle : CAngle();
        }
    } else {
        info.start = info.end;
        info.startAngle = info.endAngle;
        info.end = more ? n->point : s.End();
        info.endAngle = more ? n->crossingAngle : CAngle();
        info.atCrossing = 1;
        info.more = more ? 1 : 0;
        // A remainder within the tolerance, such as 99 to 100, is marked not valid, though the
        // walk still goes on to the next segment.
        if (!more && Near(info.start, info.end)) info.valid = 0;
    }
    if (s.IsArc()) {
        info.centre = ToPoint(s.Centre());
        info.direction = s.IsAntiClockwise() ? 1 : 0;
        // The sweep set for the whole arc no longer fits the shortened piece and is computed again
        // from its own ends.
        info.sweep = CAngle(std::abs(ArcAngleGivenCentre(info.start, info.end, s.Centre(), s.IsAntiClockwise())));
    }
    // The change point's values take effect only with the piece that starts at it, so the piece
    // leading up to it keeps the earlier ones.
    if (advance) {
        control.current = r;
        control.firstValue = r->firstValue;
        control.secondValue = r->secondValue;
        control.next = n;
        control.listPosition = after;
    }
    control.more = info.more;
}

bool CDrcAreas::IsItemInDRCArea(CDesignItem* item, CArea* area, CLayer* layer, int key, int slot) {
    if (!item || !area) return false;
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
    const long d = CItemDistance::NearPoints(item, area, layer, points, positions, key, slot, true);
    // A distance of -1 counts as not in the area, and 0, a touch, as in it. For any other distance
    // the first near point decides by whether the area's shape contains it.
    if (d == -1) return false;
    if (d == 0) return true;
    return area->Shape().Contains(CLargePoint(points[0]), true);
}
