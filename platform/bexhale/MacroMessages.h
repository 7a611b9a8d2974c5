#pragma once

#include "platform/mfc/WinTypes.h"

// The macro recorder's registered messages to a dialog's controls. Get: wParam
// points to a CString that receives the control's value; Set: wParam points
// to the CString value to take. A control that answers returns 1.
UINT QorMacroItemGetValue();
UINT QorMacroItemSetValue();
