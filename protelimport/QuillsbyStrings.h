#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the plug-in's string table (21600 to 21688), by what the code
// names them; QuillsbyStrings.cpp holds every text.
enum : UINT {
    IDS_PROTEL_PCB_DESIGN = 21600,
    IDS_PROTEL_SCHEMATIC_DESIGN = 21614,
    IDS_PROTEL_ASCII_PCB_DESIGN = 21633,
    IDS_PROTEL_FOOTPRINT_LIBRARY = 21636,
    IDS_TIDYING_COMPONENTS = 21642,
    IDS_TIDYING_NETS = 21643,
    IDS_PROTEL = 21661,
    IDS_PROTEL_FIRST = 21600,
    IDS_PROTEL_LAST = 21688,
};
