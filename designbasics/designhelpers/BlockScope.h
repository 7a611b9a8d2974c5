#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"

class CBlockInstance;
class CComponent;
class CDesign;
class CDesignItem;
class CNet;
class CSymbolInstance;

// Block scope of symbol instances in hierarchical schematics: an unplaced
// instance whose pads are joined to nets of a block belongs to that block
// (its scope) and may only be placed inside it. Also a few item helpers.

// Marks an instance with a pad on a net as used and sets its scope to the
// innermost block whose nets its pads are on (of two unrelated blocks, the
// first found).
FENMARCH_API void SetSymInstBinScope(CSymbolInstance* instance);
// Whether every block owning a net of the instance's pads holds scopeItem.
FENMARCH_API bool IsSymInstInScope(CDesignItem* scopeItem, CSymbolInstance* instance);
// The component's unplaced instances that are unused or in scope;
// outOfScope receives the number of the others.
FENMARCH_API int CountUnplacedSymbolInstancesInScope(CComponent* component, CDesignItem* scopeItem, int& outOfScope);
// Whether an unplaced, used instance of the design waits for this block (or
// a block inside it).
FENMARCH_API bool BlockHasUsedSymInstInBin(CBlockInstance* block);
// Whether a placed instance of the component stands on a locked page (never
// on a board).
FENMARCH_API bool IsCompOnLockedPage(CDesign* design, CComponent* component);
// Whether the net goes into the block through one of its pins (the pin on
// the net, or on a bus carrying it) and is connected inside.
FENMARCH_API bool NetPassedInToBlockInst(CBlockInstance* block, CNet* net);
// The value of the item's database key attribute (the attribute named by
// its key-name attribute): false unless the item is linked to a database
// and the value is not empty.
FENMARCH_API bool GetDesignItemDBKeyValue(CDesignItem* item, CString& value);
