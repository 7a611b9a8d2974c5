#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CPoint.h"

class CArea;
class CDesign;
class CDesignItem;
class CLayer;
class CNetClass;
class CNetStyles;
class CPadStyle;
class CTrack;
class CTrackStyle;
struct CLayerSpan;

// Which track style, via style and via protection hold for a net class on
// a layer (or layer span) at a point: from the design's net styles where
// they are in use (with the entries of rule check areas that hold the
// point), else from the net class's local styles, finally from the
// design's defaults. Every lookup reads the table as it stands.

FENMARCH_API bool UsingNetStyles(CDesign* design);

// The entry that gives the track styles (via styles) for the class on the
// layer (span) at the point; null when none matches.
FENMARCH_API CNetStyles* GetNetStylesForTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer, CPoint* point);
FENMARCH_API CNetStyles* GetNetStylesForViaStyle(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point);

// The first matching general entry; areaEntriesFirst tells whether an entry
// bound to an area comes before it (before the end when none matches).
FENMARCH_API CNetStyles* GetGeneralNetStylesForTrackStyle(CDesign* design, const CString& netClassName, int netClassId,
                                                          int layerKey, const CString& layerName, bool& areaEntriesFirst);
// The best-ranked entry of the areas that fit the layer and hold the point,
// when it ranks before the general entry; else the general entry.
FENMARCH_API CNetStyles* GetAreaSpecificNetStylesForTrackStyle(CDesign* design, CNetStyles* general,
                                                               const CString& netClassName, int netClassId,
                                                               CLayer* layer, const CPoint& point);
FENMARCH_API CNetStyles* GetGeneralNetStylesForViaStyle(CDesign* design, const CString& netClassName, int netClassId,
                                                        CLayerSpan* span, bool& areaEntriesFirst);
FENMARCH_API CNetStyles* GetAreaSpecificNetStylesForViaStyle(CDesign* design, CNetStyles* general,
                                                             const CString& netClassName, int netClassId,
                                                             CLayerSpan* span, const CPoint& point);

// The style a track takes on layer coming from layer2 (may be null), given
// its current style (may be null), at point (and point2 on layer2).
FENMARCH_API CTrackStyle* GetRequiredTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer, CLayer* layer2,
                                                CTrackStyle* style, CPoint* point, CPoint* point2);
FENMARCH_API CPadStyle* GetRequiredViaStyle(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPadStyle* style,
                                            CPoint* point);
FENMARCH_API int GetRequiredViaProtection(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point);
// The style for a track drawn from one point towards another: the style
// the entries 8 units past either end give in place of the current one.
FENMARCH_API CTrackStyle* GetDirectionalTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer,
                                                   CTrackStyle* style, const CPoint& from, const CPoint& to);

// Whether rule check areas change the styles (protection) of the class.
FENMARCH_API bool HaveDrcAreaTrackStyleChanges(CDesign* design, CNetClass* netClass, CLayer* layer, CPoint* point);
FENMARCH_API bool HaveDrcAreaViaStyleChanges(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point);
FENMARCH_API bool HaveDrcAreaViaProtectionChanges(CDesign* design, CNetClass* netClass, CLayerSpan* span,
                                                  CPoint* point);
FENMARCH_API bool IsAreaChangeTrackStyleArea(CArea* area, CDesign* design, CNetClass* netClass, CLayer* layer);
// Whether vias are allowed for the class and span at the point.
FENMARCH_API bool CheckAreaSpecificNoVias(CDesign* design, const CString& netClassName, int netClassId,
                                          CLayerSpan* span, const CPoint& point);
// The class's own general entry when it gives a via style and a track
// style; null otherwise or when net styles are not in use.
FENMARCH_API CNetStyles* GetEditableNetStylesForNetClass(CDesign* design, CNetClass* netClass);

// Between the two rule models.
FENMARCH_API void CreateNetStylesFromNetClasses(CDesign* design);
FENMARCH_API void ResetNetClassStyles(CDesign* design);
FENMARCH_API void CreateNetClassStylesFromNetStyles(CDesign* design, bool deleteNetStyles);

// The track's style when all its segments have it; null otherwise.
FENMARCH_API CTrackStyle* IsTrackAllOneStyle(CTrack* track);
FENMARCH_API void SetTrackAllOneStyle(CTrack* track, CTrackStyle* style);
// A track of one style moved from the first layer to the second takes the
// style required there. A track without a net is looked up with no class.
FENMARCH_API void ChangeLayerSetTrackStyle(CDesign* design, CTrack* track, CLayer* first, CLayer* second,
                                           CPoint* point);
FENMARCH_API bool IsConnectGuide(CDesign* design, CDesignItem* item);
