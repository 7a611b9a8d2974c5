#pragma once

#include "platform/mfc/WinTypes.h"

// The templates of the library dialogs, registered while the library is
// loaded.
enum : UINT {
    IDD_CHOOSE_LIBRARY = 18701,
    IDD_SELECT_PART = 18702,
    IDD_EDIT_ASSOC_PART = 18703,
};

// Controls of the library dialogs.
enum : int {
    IDC_EXECUTE_HYPERLINK = 1000,
    IDC_ATTRIBUTES_LABEL = 1001,
    IDC_PINS_LABEL = 1002,
    IDC_BUDDY = 1106,
    IDC_LIBRARY = 1112,      // Choose Library: the library combo
    IDC_PIN_COUNT = 1112,    // Select Part: the pin count edit
    IDC_PART_LIBRARY = 1113, // Select Part: the library combo
    IDC_PART_LIST = 1114,
    IDC_PART_NAME = 1115,
    IDC_QUANTITY = 1116,
    IDC_QUANTITY_LABEL = 1117,
    IDC_QUANTITY_SPIN = 1118,
    IDC_DESCRIPTION = 1119,  // Select Part
    IDC_MINIMUM = 1119,      // Edit Associated Part
    IDC_PIN_SPIN = 1120,     // Select Part
    IDC_MINIMUM_LABEL = 1120, // Edit Associated Part
    IDC_ATTRIBUTES = 1121,
    IDC_ASSOC_DESCRIPTION = 1122,
};

// The help topic of the associated part dialogs.
inline constexpr UINT kAssocPartHelpContext = 435;
// Host commands whose names serve as captions.
inline constexpr UINT kAddAssocPartCommand = 20566;
inline constexpr UINT kReplaceAssocPartCommand = 20567;
