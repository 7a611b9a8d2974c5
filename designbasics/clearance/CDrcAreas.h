#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/outlines/CTypedItemPtrList.h"
#include "platform/corlow/CSegment.h"
#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <vector>

class CArea;
class CBoundaryShape;
class CDesign;
class CDesignItem;
class CLayer;
class CShape;

// One change point along an outline: from here to the next one the areas
// listed apply. Owned by its list.
struct FENMARCH_API tag_SEG_AREA_INTERSECT {
    std::vector<CDesignItem*> areas;
    // The host's own values, handed to the walk.
    int firstValue = -1;
    int secondValue = 0;
    CPoint point;
    const CSegment* segment = nullptr;
    POSITION segmentPosition = nullptr;
    // 1 for the outline's first segment, counting on through the outline
    // and then its cut-outs.
    int segmentNumber = 0;
    // How far round an arc from its start the point lies (0 on lines).
    CAngle positionAlongArc;
    // The angle between the crossing boundary and the segment, modulo a
    // quarter turn (0 at start points).
    CAngle crossingAngle;
    unsigned char crossing = 0;
};

// Change points ordered by segment number and along each segment.
using CSegAreaIntersectList = CTypedItemPtrList<tag_SEG_AREA_INTERSECT*>;

// One piece of an outline segment between change points, as the walk hands
// it out.
struct FENMARCH_API tag_SEG_INFO {
    CPoint start;
    CPoint end;
    unsigned char isArc = 0;
    unsigned char direction = 0; // 1: anticlockwise
    CPoint centre;
    CAngle sweep; // the piece's own sweep (arcs)
    long width = 0;
    unsigned char valid = 0;      // to be checked
    unsigned char atCrossing = 0; // starts at a change point or after one
    unsigned char more = 0;       // more pieces of the segment follow
    CAngle startAngle;
    CAngle endAngle;
};

// Where a walk over the pieces stands.
struct FENMARCH_API tag_SUBSEG_CONTROL {
    const CSegAreaIntersectList* list = nullptr;
    POSITION listPosition = nullptr; // of the next change point
    tag_SEG_AREA_INTERSECT* next = nullptr;
    tag_SEG_AREA_INTERSECT* current = nullptr;
    int firstValue = -1;
    int secondValue = 0;
    const CBoundaryShape* outline = nullptr;
    const CShape* walked = nullptr; // the outline or one of its cut-outs
    const CSegment* segment = nullptr;
    POSITION cutoutPosition = nullptr;
    POSITION segmentPosition = nullptr;
    unsigned char firstPiece = 0;
    unsigned char more = 0;
};

// Splits outline segments where they cross the boundaries of the rule check
// areas on their layer, and walks the pieces with the areas that apply to
// each. Static members only.
//
// The state of an outline against the areas: 1 its start lies inside an
// area and no boundary crosses it; 2 no area concerns it; 3 boundaries
// cross it.
class FENMARCH_API CDrcAreas {
public:
    CDrcAreas() = delete;
    CDrcAreas& operator=(const CDrcAreas&) { return *this; }

    static constexpr int kInsideArea = 1;
    static constexpr int kNoArea = 2;
    static constexpr int kCrossed = 3;

    // The change points of the outline against the rule check areas of the
    // layer that meet the box (the outline's own box when null); list stays
    // null when no area concerns it. The caller deletes the list.
    static int SetupShapeDrcAreaIntersections(CDesign* design, const CBoundaryShape* outline, CLayer* layer,
                                              const CBox* box, CSegAreaIntersectList*& list);
    // The same, the list kept as the outline's value in the slot (allocated
    // when -1; its values are not copied and are freed with the slot).
    static int SetupShapeDrcAreaIntersectionsWs(CDesign* design, const CBoundaryShape* outline, CLayer* layer,
                                                const CBox* box, int& slot);
    static CSegAreaIntersectList* GetSegAreaIntersectList(const CDesignItem* item, int slot);

    static void AddShapeDrcAreaIntersections(const CBoundaryShape* area, const CBoundaryShape* outline,
                                             CSegAreaIntersectList*& list, int& state);
    static void SetupShapeIntersectsWithShape(const CBoundaryShape* outline, const CShape* walked, int& counter,
                                              const CBoundaryShape* area, int& state, CSegAreaIntersectList*& list);
    static void SetupSegmentIntersectsWithShape(const CBoundaryShape* outline, const CShape* walked,
                                                const CSegment* segment, POSITION position, int number,
                                                const CShape* areaShape, int& state, CSegAreaIntersectList*& list);
    // Fills the areas of every change point: the one given, or every rule
    // check area of the layer, that holds the middle of the piece.
    static void SetupDrcAreaIntersectionsList(CDesign* design, CLayer* layer, CSegAreaIntersectList*& list,
                                              const CBoundaryShape* areaOutline, CArea* area);

    static void SetSegInfo(tag_SEG_INFO& info, const CSegment* segment, long width = 0);
    static bool FirstSubSegment(const CBoundaryShape* outline, const CSegAreaIntersectList* list,
                                tag_SUBSEG_CONTROL& control, tag_SEG_INFO& info);
    static bool NextSubSegment(tag_SUBSEG_CONTROL& control, tag_SEG_INFO& info);
    static void SetupSubSegment(tag_SEG_INFO& info, tag_SUBSEG_CONTROL& control);

    // Whether the item lies in the area on the layer.
    static bool IsItemInDRCArea(CDesignItem* item, CArea* area, CLayer* layer, int key, int slot);
};
