#pragma once

#include "platform/mfc/StringTable.h"
#include "platform/mfc/WinTypes.h"

#include <cstddef>

// Ids of the PADS translator's string table.
enum : UINT {
    IDS_ALL_FILES = 11007,
    IDS_NO_FILES_SELECTED = 11183,
    IDS_MULTIPLE_SELECTED = 11184,
    IDS_PART_ASCII_FILTER = 11185,
    IDS_PART_ASCII_EXT = 11186,
    IDS_DECAL_ASCII_FILTER = 11187,
    IDS_DECAL_ASCII_EXT = 11188,
    IDS_CAE_ASCII_FILTER = 11189,
    IDS_CAE_ASCII_EXT = 11190,
    IDS_PCB_ASCII_FILTER = 11191,
    IDS_PCB_ASCII_EXT = 11192,
    IDS_SCM_ASCII_FILTER = 11193,
    IDS_SCM_ASCII_EXT = 11194,
    IDS_COMPONENT_LIBRARY_FILTER = 11195,
    IDS_COMPONENT_LIBRARY_EXT = 11196,
    IDS_PCB_SYMBOL_LIBRARY_FILTER = 11197,
    IDS_PCB_SYMBOL_LIBRARY_EXT = 11198,
    IDS_SCM_SYMBOL_LIBRARY_FILTER = 11199,
    IDS_SCM_SYMBOL_LIBRARY_EXT = 11200,
    IDS_PCB_DESIGN_FILTER = 11201,
    IDS_PCB_DESIGN_EXT = 11202,
    IDS_SCM_DESIGN_FILTER = 11203,
    IDS_SCM_DESIGN_EXT = 11204,
    IDS_SOURCE_LIBRARY_FILES = 11205,
    IDS_SOURCE_DESIGN_FILES = 11206,
    IDS_TARGET_ASCII_FILES = 11207,
    IDS_EXPORTING = 11208,
    IDS_SOURCE_PROJECT_FILES = 11209,
    IDS_PROJECT_FILTER = 11210,
    IDS_PROJECT_EXT = 11211,
    IDS_VIA_STYLE_NAME = 11212,
    IDS_PROJECT_FILE_MISSING = 11213,
    // Failures that every export reports once.
    IDS_SOURCE_OPEN_FAILED = 11214,
    IDS_TARGET_WRITE_FAILED = 11215,
    IDS_EXPORT_TYPE_UNKNOWN = 11216,
};

// The table, registered while the plug-in is loaded (OrliskEntryPoints.cpp)
// and by test programs that link the writers directly.
const StringResource* OrliskStringTable(std::size_t& count);
void RegisterOrliskStrings();
