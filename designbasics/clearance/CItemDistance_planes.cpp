// Distances on plane layers: the plane's copper is everywhere except where
// templates of other nets and plane areas keep it out.
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/OutlineQueries.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace clearance_detail;

namespace {

// An area with no layer of its own counts on every layer, while a null one or one without the
// plane flag is refused.
bool IsPlaneArea(const CArea* area, const CLayer* layer) {
    if (!area || !(area->GetFlags() & CArea::kPlaneArea)) return false;
    return !area->GetLayer() || area->GetLayer()->Contains(layer);
}

void AddIfPlaneArea(CArea* area, const CLayer* layer, std::vector<CDesignItem*>& areas, bool checkRepeats) {
    if (!IsPlaneArea(area, layer)) return;
    if (checkRepeats && std::find(areas.begin(), areas.end(), area) != areas.end()) return;
    areas.push_back(area);
}

void AddInstanceAreas(const CSymbolInstance* instance, const CLayer* layer, std::vector<CDesignItem*>& areas,
                      bool checkRepeats) {
    POSITION pos = nullptr;
    for (CArea* area = instance->FirstArea(pos); area; area = instance->NextArea(pos))
        AddIfPlaneArea(area, layer, areas, checkRepeats);
}

// The copper kept out of the plane round the point or outline: the first
// outline found, then the box of all of them.
struct ForeignSet {
    const CBoundaryShape* first = nullptr;
    CBox box;
    // A single outline counts with its exact shape and leaves the box empty, which is how both
    // settle steps tell one from several. From the second on, the bounding box counts, space
    // between included: outlines spanning x 0 to 10 and 20 to 30 give 0 to 30.
    void Add(const CBoundaryShape* outline) {
        if (!first) {
            first = outline;
            return;
        }
        if (box.IsEmpty()) box = first->Box();
        box.Include(outline->Box());
    }
};

// The point of the box's edge nearest p; ties go left, right, bottom, top.
CPoint NearestBoxEdge(const CBox& box, const CPoint& p, long& distance) {
    const long long candidates[4] = {static_cast<long long>(p.x) - box.left, static_cast<long long>(box.right) - p.x,
                                     static_cast<long long>(p.y) - box.bottom, static_cast<long long>(box.top) - p.y};
    int side = 0;
    // Strictly less keeps the earlier side on a tie. For a box from (0, 0) to (100, 60) and p at
    // (10, 30) the candidates are 10, 90, 30 and 30, so the result is (0, 30) at distance 10.
    for (int i = 1; i < 4; ++i)
        if (std::llabs(candidates[i]) < std::llabs(candidates[side])) side = i;
    distance = static_cast<long>(std::llabs(candidates[side]));
    switch (side) {
    case 0: return CPoint(box.left, p.y);
    case 1: return CPoint(box.right, p.y);
    case 2: return CPoint(p.x, box.bottom);
    default: return CPoint(p.x, box.top);
    }
}

// A given list is used as it stands, even when empty; otherwise own is filled from the design, if
// there is one. The result may refer to own, which must therefore outlive its use.
const std::vector<CDesignItem*>& PlaneAreasOf(CLayer* plane, const std::vector<CDesignItem*>* given, CDesign* design,
                                             std::vector<CDesignItem*>& own) {
    if (given) return *given;
    if (design) CItemDistance::AddPlaneAreas(design, plane, own);
    return own;
}

// An area holds its outline as a member, while other items count when they are boundary shapes
// themselves. Null for anything else, so callers must test for it.
const CBoundaryShape* AreaShape(const CDesignItem* item) {
    if (auto* area = dynamic_cast<const CArea*>(item)) return &area->Shape();
    return dynamic_cast<const CBoundaryShape*>(item);
}

} // namespace

void CItemDistance::AddPlaneAreas(CDesign* design, CLayer* layer, std::vector<CDesignItem*>& areas) {
    if (!design) return;
    // Decided once, from the list as it was on entry: one that starts empty is filled without any
    // search, so areas added by the same call are then not compared with each other.
    const bool checkRepeats = !areas.empty();
    POSITION pos = nullptr;
    for (CArea* area = design->FirstArea(pos); area; area = design->NextArea(pos))
        AddIfPlaneArea(area, layer, areas, checkRepeats);
    for (CSymbolInstance* instance = design->FirstSymbolInstance(pos); instance;
         instance = design->NextSymbolInstance(pos))
        AddInstanceAreas(instance, layer, areas, checkRepeats);
    for (CComponent* component = design->FirstComponent(pos); component; component = design->NextComponent(pos)) {
        // A separate position keeps this inner walk from disturbing pos, which still tracks the
        // components.
        POSITION at = nullptr;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(at); instance;
             instance = component->NextSymbolInstance(at))
            AddInstanceAreas(instance, layer, areas, checkRepeats);
    }
}

// Works in two stages. Templates give the distance to those of the plane's own net and collect the
// foreign ones that hold the point, after which settle may replace that distance. Plane areas
// holding the point then join the same set and settle runs again. Returns -1 without a plane, and
// 0 with nearPoint at the point when nothing was found.
long CItemDistance::PlanePoint(CLayer* plane, const CPoint& point, CPoint& nearPoint,
                               const std::vector<CDesignItem*>* areas, CDesign* design) {
    nearPoint = point;
    if (!plane) return -1;
    long best = LONG_MAX;
    ForeignSet foreign;
    const CBoundaryShape* own = nullptr;
    const CLargePoint p(point);
    POSITION pos = nullptr;
    for (CTemplateShape* t = plane->FirstTemplate(pos); t; t = plane->NextTemplate(pos)) {
        const bool holds = t->Contains(p, true);
        if (t->GetNet() != plane->GetNet()) {
            if (holds) foreign.Add(t);
        } else if (holds) {
            best = 0;
            own = t;
        } else if (best > 0) {
            CPoint q;
            const long d = NearPoint(point, t, false, q);
            if (d >= 0 && d < best) {
                best = d;
                nearPoint = q;
                own = t;
            }
        }
    }
    // Replaces best even when it is 0, since an own template does not help where something else
    // keeps the copper out. A negative result from NearPoints leaves the earlier answer standing.
    auto settle = [&]() {
        if (foreign.box.IsEmpty() && foreign.first) {
            if (own) {
                CLargePoint pts[2];
                POSITION at[2] = {nullptr, nullptr};
                const CShape* cutout = nullptr;
                if (foreign.first->NearPoints(*own, pts, cutout, at, false) >= 0) {
                    nearPoint = ToPoint(pts[0]);
                    // NearPoints measured between the two shapes, so the distance from the point
                    // is taken afresh: shapes touching at (40, 0) have no gap, yet a point at (0,
                    // 0) gets 40.
                    best = RoundedDistance(nearPoint, point);
                }
            } else {
                CPoint q;
                const long d = NearPoint(point, foreign.first, false, q);
                if (d >= 0) {
                    best = d;
                    nearPoint = q;
                }
            }
        } else if (!foreign.box.IsEmpty()) {
            if (own) {
                const CShape rectangle(foreign.box);
                CLargePoint pts[2];
                POSITION at[2] = {nullptr, nullptr};
                if (rectangle.NearPoints(*own, pts, at, false) >= 0) {
                    nearPoint = ToPoint(pts[0]);
                    best = RoundedDistance(nearPoint, point);
                }
            } else {
                nearPoint = NearestBoxEdge(foreign.box, point, best);
            }
        }
    };
    settle();
    std::vector<CDesignItem*> designAreas;
    bool found = false;
    for (CDesignItem* item : PlaneAreasOf(plane, areas, design, designAreas)) {
        const CBoundaryShape* shape = AreaShape(item);
        if (shape && shape->Contains(p, true)) {
            foreign.Add(shape);
            found = true;
        }
    }
    // Foreign templates are still in the set, so one of them plus one area already makes the box
    // case.
    if (found) settle();
    return best == LONG_MAX ? 0 : best;
}

// Follows the same two stages as the point version, with meeting the outline in place of holding
// the point, and reports both ends of the shortest link. A null or empty outline also gives -1.
long CItemDistance::PlanePoint(CLayer* plane, const CBoundaryShape* outline, CPoint points[2],
                               const std::vector<CDesignItem*>* areas, CDesign* design) {
    if (!plane || !outline || outline->IsEmpty()) return -1;
    const CPoint start = outline->StartPoint();
    points[0] = points[1] = start;
    long best = LONG_MAX;
    ForeignSet foreign;
    POSITION pos = nullptr;
    auto measure = [&](const CBoundaryShape* shape, CLargePoint pts[2]) {
        POSITION at[2] = {nullptr, nullptr};
        const CShape* cutout = nullptr;
        return shape->NearPoints(*outline, pts, cutout, at, true);
    };
    for (CTemplateShape* t = plane->FirstTemplate(pos); t && best != 0; t = plane->NextTemplate(pos)) {
        CLargePoint pts[2];
        const double d = measure(t, pts);
        // Gaps under one unit count as touching, so 0.6 meets and 1.0 does not. The start point
        // test catches an outline lying wholly inside the shape, with its edges far from the
        // shape's own.
        const bool meets = (d >= 0 && d < 1) || t->Contains(CLargePoint(start), true);
        if (t->GetNet() != plane->GetNet()) {
            if (meets) foreign.Add(t);
        } else if (meets) {
            best = 0;
            points[0] = points[1] = start;
        } else if (d >= 0 && Round(d) < best) {
            // Here d is at least 1, so rounding cannot give 0, which stays reserved for a template
            // that meets the outline.
            best = Round(d);
            points[0] = ToPoint(pts[0]);
            points[1] = ToPoint(pts[1]);
        }
    }
    auto settle = [&]() {
        CLargePoint pts[2];
        POSITION at[2] = {nullptr, nullptr};
        double d = -1;
        if (foreign.box.IsEmpty() && foreign.first) {
            d = foreign.first->CShape::NearPoints(*outline, pts, at, false);
        } else if (!foreign.box.IsEmpty()) {
            const CBoundaryShape rectangle{CShape(foreign.box)};
            const CShape* cutout = nullptr;
            d = rectangle.NearPoints(*outline, pts, cutout, at, true);
        }
        if (d >= 0) {
            // The shape was measured against the outline itself, so d needs no second measurement
            // as in the point version.
            best = Round(d);
            points[0] = ToPoint(pts[0]);
            points[1] = ToPoint(pts[1]);
        }
    };
    settle();
    std::vector<CDesignItem*> designAreas;
    bool found = false;
    for (CDesignItem* item : PlaneAreasOf(plane, areas, design, designAreas)) {
        const CBoundaryShape* shape = AreaShape(item);
        if (!shape) continue;
        CLargePoint pts[2];
        const double d = measure(shape, pts);
        if ((d >= 0 && d < 1) || shape->Contains(CLargePoint(start), true)) {
            foreign.Add(shape);
            found = true;
        }
    }
    if (found) settle();
    return best == LONG_MAX ? 0 : best;
}
