#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the utilities' own string table.
enum : UINT {
    IDS_WISTRAM_UNTITLED = 30001,
    IDS_WISTRAM_CANNOT_OPEN_DOCUMENT = 30101,
    IDS_WISTRAM_LOAD_FAILED = 30002,
    IDS_WISTRAM_CANNOT_MAKE_DOCUMENT = 30102,
};
