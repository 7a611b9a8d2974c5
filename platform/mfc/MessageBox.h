#pragma once

#include "platform/mfc/CString.h"

#include <functional>

enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a message to the user and returns the button chosen. The host
// installs the handler that shows it; without one the text goes to standard
// error and the answer is IDOK, so headless runs never block.
int AfxMessageBox(const CString& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);

using MessageBoxHandler = std::function<int(const CString& text, UINT type)>;
// Installs a handler and returns the previous one; an empty one restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
