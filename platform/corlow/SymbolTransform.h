#pragma once

#include "platform/pellan/CAngle.h"

class CBaseDesign;
class CScmItems;
class CSymbol;
class CSymbolInstance;

// A schematic symbol's drawing turned over and turned as a whole about its
// origin (0, 0): mirrored first (x negated) when asked, then turned by the
// angle. Pads, their texts, the symbol's own texts, its document shapes and
// its attribute positions all move.
void TransformSymbol(CScmItems& items, CSymbol& symbol, bool mirror, const CAngle& turn);

// Removes what a symbol or instance draws: its pads (off their nets) with
// their texts, its own texts, its document shapes and, for a symbol, its
// attribute positions.
void ClearSymbolContents(CScmItems& items, CBaseDesign& drawing);

// Makes the pads of an instance again from its symbol, where the instance
// (its position, turn and mirroring) puts them: name, style, attributes and
// texts; the symbol's attribute positions are carried along likewise.
void PlaceInstancePads(CScmItems& items, CSymbolInstance& instance);
