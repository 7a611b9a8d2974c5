#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

class CAttachment;
class CCallOut;
class CDesign;
class CDesignItem;
class CDimension;

// Dimensions and call-outs tied to design items: set up when the user ties
// an end to an item, and worked out again from the item after every edit so
// that they follow it.
//
// Attachment types (low 16 bits of the type word): 1 the item's edge on the
// side nearer to the dimension's other end, 2 on the farther side, 3 the
// centre of an arc or circle, 4 and 5 the near and far extreme of a pad's
// drill, 6 a pad's drill position, anything else the point itself.

// Records how the dimension's start (or end) lies on the item.
FENMARCH_API void SetupDimensionAttachment(CDimension* dimension, CAttachment* attachment, CDesignItem* item,
                                           bool start);
FENMARCH_API void SetupCalloutAttachment(CCallOut* callOut, CAttachment* attachment, CDesignItem* item);
// Works the dimension's attached end out again from its item (a radial
// dimension: its arc; an angular one: the attached line). Answers the item,
// null when nothing was updated.
FENMARCH_API CDesignItem* UpdateAttachedDimension(CDimension* dimension, bool start);
// Moves the call-out after its item; false when it is tied to none.
FENMARCH_API bool UpdateAttachedCallOut(CCallOut* callOut);

// The edge of a line of the width through the point running along the
// angle: on a closed filled design shape the outer side (the winding says
// which), else the side nearer to (or farther from) the reference. The
// point itself when half the width is not positive.
FENMARCH_API CPoint GetRequiredEdge(CDesignItem* item, long width, CPoint& point, CAngle& angle, bool nearer,
                                    bool antiClockwise, CPoint reference);
// The same for the point on a segment of the item's outline; at a vertex
// the side that lies away from the outline.
FENMARCH_API CPoint GetRequiredSegmentEdge(CDesignItem* item, POSITION segment, CPoint& point, bool nearer,
                                           bool antiClockwise, CPoint reference, bool horizontal, bool vertical);
// The flags of an attachment to the item (which becomes its symbol
// instance when it belongs to one).
FENMARCH_API UINT GetDimensionAttachedInfo(int flags, POSITION segment, CDesignItem*& item);

FENMARCH_API bool IsAttachedDimension(CDesignItem* item);
FENMARCH_API bool IsAttachedDimensionAtBothEnds(CDesignItem* item);
FENMARCH_API bool CanAttachDimensionOrCallout(CDesignItem* item);
FENMARCH_API bool IsDirectionalDimension(CDimension* dimension);
FENMARCH_API bool IsDirectionalDimensionBase(CDimension* dimension);
FENMARCH_API void SetAppearanceNonDirectional(CDesign* design, int& appearance);
