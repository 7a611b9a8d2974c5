#pragma once

#include "platform/mfc/CString.h"

// The host's message box: a text, the buttons and icon (MB_ flags) and a
// help id. The answer is the button chosen (IDYES, IDNO, ...), given by the
// message box handler the host or a test installs.
class CAppMessageBox {
public:
    static int Show(const CString& text, UINT type, UINT helpId);
};
