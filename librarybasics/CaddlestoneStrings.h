#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the library basics library's string table.
enum : UINT {
    IDS_PART_CATEGORY = 18726,
    IDS_PACKAGE_TOO_MANY_VALUES = 18735,
    IDS_PACKAGE_UNRECOGNISED = 18736,
    IDS_PACKAGE_TOO_FEW_VALUES = 18737,
    IDS_PACKAGE_NO_EQUALS = 18790,
    IDS_PACKAGE_OUT_OF_RANGE = 18791,
};
