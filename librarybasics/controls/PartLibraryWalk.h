#pragma once

#include "platform/mfc/CString.h"

#include <functional>

class CLibraryIterator;

// Opens the part library (variables expanded) read-only and calls visit
// for each item of its index, in file order; a file that does not open
// visits nothing. The library is closed afterwards.
void WalkPartLibrary(const CString& library, const std::function<void(CLibraryIterator& item)>& visit);
// The same for a symbol library of any kind.
void WalkSymbolLibrary(const CString& library, const std::function<void(CLibraryIterator& item)>& visit);
