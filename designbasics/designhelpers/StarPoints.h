#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"
#include "platform/wistram/CTypedSortedList.h"

class CConnection;
class CDesign;
class CDesignItem;
class CLayer;
class CNet;
class CPad;
class CPoint;
class CSymbolInstance;

// Star points (net ties): symbol instances of the star-point symbol type
// where several nets meet, each net on a pad of its own, all pads on the
// spot and layer of the symbol's one pad. Added pads have no style.

// The item's symbol instance when it is a star-point instance; null else.
FENMARCH_API CSymbolInstance* GetStarPointSymbol(CDesignItem* item);
// As GetStarPointSymbol, and null unless the instance's symbol has exactly
// one pad (a proper star point).
FENMARCH_API CSymbolInstance* GetStarPoint(CDesignItem* item);
// A new pad, on no net, on the spot and layer of the instance's first pad.
FENMARCH_API CPad* AddStarPointPad(CDesignItem* item);
// The instance's first pad on the net (with no net: on no net); when there
// is none and add is set (and a net given), a new pad.
FENMARCH_API CPad* FindStarPointPad(CDesignItem* item, CNet* net, bool add);
// The first pad among the items (design items) that is a star-point pad on
// the net and whose star point's shape on the layer holds the point.
FENMARCH_API CPad* FindStarPointPad(CTypedSortedList<void*>* items, CNet* net, CLayer* layer, const CPoint& point);
// Whether some pad of the item's instance is on a net.
FENMARCH_API bool IsStartPointOnNet(CDesignItem* item);
FENMARCH_API bool IsStarPointOnThisNet(CSymbolInstance* instance, CNet* net);
// Whether the pad belongs to a star-point instance with a pad on the net.
FENMARCH_API bool IsStarPointOnThisNet(CPad* pad, CNet* net);
FENMARCH_API bool ArePadsOnSameStarPoint(CPad* a, CPad* b);
// Whether a pad of the star point has a connection (or, with netCounts, is
// on a net).
FENMARCH_API bool IsStarPointConnected(const CDesignItem* item, bool netCounts);
// The names of the nets on the instance's pads as a name range ("GND,VCC");
// "Multiple Nets" when longer than maxLength (-1: never). count, when
// given, receives the number of pads on nets.
FENMARCH_API CString GetStarPointNetNames(CDesign* design, CSymbolInstance* instance, int maxLength, int* count);
// Deletes added pads on no net, and those that are the only member of a net
// whose name the program made up.
FENMARCH_API void RepairStarPoint(CDesignItem* item);
// Merges the other pads of the connection's net at its start's star point
// into the start.
FENMARCH_API void RepairStarPointAtStart(CConnection* connection);
// At each star point of the net, merges a second pad on the net into the
// one met first.
FENMARCH_API void RepairNetsStarPoints(CNet* net);
