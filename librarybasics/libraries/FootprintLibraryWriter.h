#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"

class CDesign;
class CSymbol;

// Footprints that an import hands to the library set go into the first
// enabled PCB footprint library of the library lists, written through a
// temporary file. A footprint the library already holds is kept as it is
// (reported, never replaced unasked).
enum class FootprintWrite { kWritten, kKept, kFailed };

struct FootprintWriteResult {
    FootprintWrite outcome = FootprintWrite::kFailed;
    CString libraryFile; // the library written to, or asked
    CString reason;      // why it was kept or failed
};

// design: the design the footprint belongs to (its units go with it).
CADDLESTONE_API FootprintWriteResult AddFootprintToLibrarySet(const CDesign& design, const CSymbol& footprint);
