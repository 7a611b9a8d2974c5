#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the design data model's own string table.
enum : UINT {
    IDS_CORLOW_MASTER_VARIANT = 31001,
    // Design operations and library files.
    IDS_CORLOW_COMPONENT_EXISTS = 31101,
    IDS_CORLOW_FOOTPRINT_NOT_FOUND = 31102,
    IDS_CORLOW_PIN_LIMIT = 31103,
    IDS_CORLOW_SYMBOL_NOT_FOUND = 31104,
    IDS_CORLOW_NO_REPRESENTATION = 31105,
    IDS_CORLOW_ATTRIBUTE_ADDED = 31106,
    IDS_CORLOW_NOT_IN_LIBRARY = 31107,
    IDS_CORLOW_LIBRARY_FILE = 31108,
    IDS_CORLOW_WRONG_LIBRARY_KIND = 31109,
    // Names of attributes with a fixed meaning: the base plus the meaning.
    IDS_CORLOW_ATTRIBUTE_NAME_BASE = 31200,
};
