#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CPoint.h"

#include <vector>

class CArea;
class CBoundaryShape;
class CCommonSegment;
class CCommonShape;
class CConnectPoint;
class CHatchStyle;
class CShape;
class CDesign;
class CDesignItem;
class CDrill;
class CLayer;
class CNet;

// How far items must keep apart, and the outline an item has on one layer,
// for the host's clearance checks. Static members only.
//
// Spacings come from the design's spacing rules (by item class, net class
// and layer key) plus the guard spacing of the nets; -1 means that no rule
// applies. Outlines handed out are either the design's own (they have an
// owner) or new drill outlines without one: FreeItemShapeForLayer deletes
// exactly those.
class FENMARCH_API CItemDistance {
public:
    CItemDistance() = delete;
    CItemDistance& operator=(const CItemDistance&) { return *this; }

    static long GetWorstSpacing(CDesign* design, EItemClass itemClass);
    static long GetWorstSpacing(CDesign* design, EItemClass itemClass, CNet* net, CLayer* layer);
    // The largest gap of the design's differential pairs; -1 when none.
    static long GetWorstDiffPairSpacing(CDesign* design);
    // The largest guard spacing of the design's nets; 0 when none.
    static long GetWorstGuardSpacing(CDesign* design);
    // 0 for the same net (both null included), else the larger guard
    // spacing of the two (a null net counts 0).
    static long GetGuardSpacing(const CNet* first, const CNet* second);
    static long GetGuardSpacing(const CDesignItem* first, const CDesignItem* second);
    // The rule's spacing plus the guard spacing; -1 (no rule) stays -1.
    static long GetSpacing(CDesign* design, CNet* firstNet, EItemClass firstClass, CNet* secondNet,
                           EItemClass secondClass, CLayer* layer);

    // The item's outline on the layer: its own, or a drill outline where the
    // hole is wider than the land or the land is not shown (null for a
    // surface pad then). Hand it to FreeItemShapeForLayer when done.
    static CBoundaryShape* GetItemShapeForLayer(CDesignItem* item, CLayer* layer, bool flag, bool land);
    static CBoundaryShape* GetItemShapeForLayer(CDesignItem* item, CLayer* layer, bool flag) {
        return GetItemShapeForLayer(item, layer, flag, flag);
    }
    static void FreeItemShapeForLayer(CBoundaryShape* shape);

    // For pad and via outlines examined layer by layer: the shape becomes
    // the drill (set from the style) where the hole is wider than the land
    // or the land is hidden, null without a land, or the pad grown by the
    // layer's oversize (grown receives that new outline; the caller deletes
    // it).
    static void AdjustConnectPointShape(CConnectPoint* point, CBoundaryShape*& shape, CDrill& drill,
                                        CBoundaryShape*& grown, CLayer* layer);
    static bool IsExceptionPad(const CDesignItem* item);
    static bool IsOversizedPad(const CDesignItem* item, const CLayer* layer);

    // Nearest points between outlines (CItemDistance_outlines.cpp). Every
    // nearest-points query answers the distance in database units (0 for
    // copper that touches or overlaps, -1 for no answer) and fills two
    // points (the first on the first outline) and the positions of the two
    // segments they lie on. A filled outline counts its inside as copper.
    // A cut-out map (ApplyCopperCutoutMap) in the slot only makes the
    // queries faster; -1 for none.
    static long NearPoint(const CPoint& point, const CShape* outline, bool filled, CPoint& nearPoint);
    static long NearPoint(const CPoint& point, const CShape* outline, CPoint& nearPoint);
    static long NearPoints(const CShape* a, bool aFilled, const CShape* b, bool bFilled, CPoint points[2],
                           POSITION positions[2], int slot);
    static long NearPoints(const CShape* a, const CShape* b, CPoint points[2], POSITION positions[2], int slot);
    // Against count of b's segments from start (wrapping round b).
    static long NearPoints(const CShape* a, const CShape* b, POSITION start, int count, CPoint points[2],
                           POSITION positions[2]);
    // The gap (widths taken off) between a segment and count of b's
    // segments from start (null: b's first); position receives b's.
    static long NearPoints(const CCommonSegment* segment, const CShape* b, POSITION start, int count,
                           CPoint points[2], POSITION& position);
    // Whether the point lies on the outline's copper or within distance of
    // it (2 units of slack).
    static bool Contains(const CPoint& point, const CBoundaryShape* outline, long distance, int slot);
    // Distance 0 or more: whether the point is on the copper or within the
    // distance of it; negative: whether it lies at least that far inside
    // the copper, away from the outline and every cut-out.
    static bool PointWithinDist(const CPoint& point, long distance, const CBoundaryShape* outline, int slot);
    // The cut-out that holds the point (its edge excluded); null when none.
    static const CShape* FindContainingCutout(const CPoint& point, const CBoundaryShape* outline, int slot);
    // For copper with at least 100 cut-outs: an index of the cut-outs by
    // their boxes, kept as the copper's value in the slot (allocated when
    // -1). A map the copper had already is replaced and freed.
    static void ApplyCopperCutoutMap(CCommonShape* copper, int& slot);
    static constexpr int kCutoutMapMinimum = 100;

    // Rule-area and hatch clearances (CItemDistance_areas.cpp). The gap of
    // the first pair of segments closer than spacing (less the tolerance)
    // whose nearest points lie inside the area (outside every area marked
    // in the slot that is near them); -1 when none. Boundaries crossed
    // between the nearest points are measured at the crossing.
    static long NearPointsWithinArea(const CShape* first, const CShape* second, const CBoundaryShape* area,
                                     long spacing, CPoint points[2], POSITION positions[2], long tolerance);
    static long NearPointsOutsideAreas(const CShape* first, const CShape* second, int areaSlot, long spacing,
                                       CPoint points[2], POSITION positions[2], long tolerance);
    // How far the other outline (of the width) keeps from the copper of a
    // hatched area: from its outline, or, where it touches a cut-out marked
    // in the slot, from the hatch lines. The pattern starts at the design's
    // coordinate origin (the drawing origin without a design).
    static long HatchNearPoints(const CBoundaryShape* area, const CHatchStyle* hatch, const CBoundaryShape* other,
                                long otherWidth, CPoint points[2], int slot, const CDesign* design = nullptr);

    // Nearest points between design items on a layer
    // (CItemDistance_items.cpp): segment items (measured edge to edge),
    // pads and vias (their outline on the layer), coppers, templates and
    // areas. Where the layer stands for several (a composite layer, the
    // layer for all layers, or a pad that differs from layer to layer) the
    // layers are searched and layer comes back as the one where the items
    // come nearest. key: only layers of that layer key (3: every layer; -1:
    // no key). The flags are the host's shape flags.
    static long NearPoint(const CPoint& point, CDesignItem* item, CLayer* layer, CPoint& nearPoint, bool flag);
    static long NearPoints(CDesignItem* item, const CCommonShape* shape, CLayer*& layer, POSITION start, int count,
                           CPoint points[2], POSITION positions[2], bool flag);
    static long NearPoints(CDesignItem* first, CDesignItem* second, CLayer*& layer, CPoint points[2],
                           POSITION positions[2], int key, int slot, bool flag, bool land);
    static long NearPoints(CDesignItem* first, CDesignItem* second, CLayer*& layer, CPoint points[2],
                           POSITION positions[2], int key, int slot, bool flag) {
        return NearPoints(first, second, layer, points, positions, key, slot, flag, flag);
    }
    // The gap of the first violation of the spacing inside the area (or,
    // without an area, outside the areas marked in areaSlot); -1 for none.
    static long NearPointsUsingAreas(CDesignItem* first, CDesignItem* second, CLayer*& layer, CPoint points[2],
                                     POSITION positions[2], int key, int unused, long spacing, CArea* area,
                                     int areaSlot, long tolerance, bool flag);

    // Plane layers (CItemDistance_planes.cpp). Plane areas are the areas
    // flagged as such on the layer: of the design, its symbol instances
    // and its components' symbol instances; appended once each.
    static void AddPlaneAreas(CDesign* design, CLayer* layer, std::vector<CDesignItem*>& areas);
    // How far the point (the outline) lies from the plane's copper where
    // templates of other nets and plane areas cut it away. Without a list
    // of plane areas the design's are taken (none without a design).
    static long PlanePoint(CLayer* plane, const CPoint& point, CPoint& nearPoint,
                           const std::vector<CDesignItem*>* areas, CDesign* design = nullptr);
    static long PlanePoint(CLayer* plane, const CBoundaryShape* outline, CPoint points[2],
                           const std::vector<CDesignItem*>* areas, CDesign* design = nullptr);

    // Chamfered and backed-off tracks (CItemDistance_chamfer.cpp): where one
    // of the nearest points found lies at a chamfered corner or a backed-off
    // end of a track, the two items are measured again from the outline the
    // corner or end really has; distance is raised when that is farther.
    static bool CheckChamferredTracks(CDesignItem* first, CDesignItem* second, CLayer* layer, CPoint points[2],
                                      POSITION positions[2], long& distance, bool flag);
};
