#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CDesignSpacingRules.h"

class CBoundaryShape;
class CConnectPoint;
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
};
