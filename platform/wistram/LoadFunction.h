#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

// Finds the entry point `entry` of the library `library`, loading the
// library into `module` first when module is null (a module already loaded
// is used as it is). On success function holds the entry. On failure the
// answer is false and the last error (CAppError) reads "file: reason"; a
// library that loaded but lacks the entry stays loaded in module.
bool LoadFunction(const CString& library, HINSTANCE& module, const CString& entry, void (*&function)(void));
