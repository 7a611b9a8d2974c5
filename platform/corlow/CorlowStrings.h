#pragma once

#include "platform/mfc/WinTypes.h"

// Ids of the design data model's own string table.
enum : UINT {
    IDS_CORLOW_MASTER_VARIANT = 31001,
};
