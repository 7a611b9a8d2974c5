#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/wistram/CLibraryIndex.h"

class CLibraryContent;

// The item index of a part or symbol library file, as the library item
// controls and filters walk it: one item per library item in file order,
// with the four index attributes of the file (a part's pin count as 1, "c"
// for a set pin flag as 2, "s" or "p" as 3; a symbol's pad count as 0 and
// its type as 2). The attributes are named after what they hold, so that
// a lookup of a user's attribute by name never finds one of them.
CADDLESTONE_API void FillLibraryItemIndex(const CLibraryContent& content, CLibraryIndex& index);
