#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the library basics library's string table.
enum : UINT {
    IDS_PART_CATEGORY = 18726,
};
