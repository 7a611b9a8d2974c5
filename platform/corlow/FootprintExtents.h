#pragma once

#include "platform/pellan/CBox.h"

class CConnectPoint;
class CSymbol;

// Basic extents of a footprint and its items, as the 3D package bodies read
// them (FootprintExtents.cpp).

// The box of the point's placed outline; its position alone when it has
// none (no style, or not placed yet).
CBox GetBasicExtents(const CConnectPoint& point);
// Everything the footprint holds: its pads' outlines, its mounting holes'
// drills, its drawing, coppers and areas and its texts' positions. Empty for
// an empty footprint.
CBox GetBasicExtents(const CSymbol& footprint);
