#pragma once

#include "librarybasics/CaddlestoneApi.h"

class CDesign;
class CDesignItem;
class CPart;
class CSymbol;

// A design's running totals of associated parts: what the parts (and the
// footprints or symbols) of its components bring along. Adding first counts
// nested associated parts into their owner once ("flattening"), so that a
// part's needs of any depth are counted.

// Told of every entry that these functions add to a design's list; null
// removes it. One per process, set on the user-interface thread.
CADDLESTONE_API void SetAssocPartAddedCallback(void (*callback)(CDesignItem*));
// Adds count uses of the part (and of the symbol, when given) to the
// design's totals; nothing while the design's suppress flag is set.
CADDLESTONE_API void AddAssocParts(CDesign* design, CPart* part, CSymbol* symbol, bool countMinimum, int count);
// Takes count uses away. An entry that reaches 0 goes, and with it the
// design's part of that name unless a component still uses it.
CADDLESTONE_API void DeleteAssocParts(CDesign* design, CPart* part, CSymbol* symbol, bool countMinimum, int count);
