#pragma once

#include "platform/mfc/WinTypes.h"

// The string ids of the names of the symbol types (DesignAttributeIds.h),
// which the symbol editor also proposes as a new symbol's file name.
enum : UINT {
    IDS_CORLOW_SYMBOL_TYPE_SYMBOL = 31120,
    IDS_CORLOW_SYMBOL_TYPE_BLOCK_PORT = 31121,
    IDS_CORLOW_SYMBOL_TYPE_BLOCK = 31122,
    IDS_CORLOW_SYMBOL_TYPE_PORT = 31125,
    IDS_CORLOW_SYMBOL_TYPE_STAR_POINT = 31126,
    IDS_CORLOW_SYMBOL_TYPE_EMBEDDED = 31127,
};

// The string id naming the symbol type; the plain symbol's for a type
// without a name of its own.
UINT GetSymbolTypeStringId(int symbolType);
