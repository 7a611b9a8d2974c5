#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

// The few operating-system calls of the Windows API that the libraries make.

void Sleep(DWORD milliseconds);

// Loads a shared library by file name (a Windows-style path is accepted);
// null when it cannot be loaded, the reason then in GetLoadError().
HINSTANCE LoadLibrary(const CString& fileName);
// The address of an exported symbol, null when there is none.
void* GetProcAddress(HINSTANCE module, const char* name);
bool FreeLibrary(HINSTANCE module);
// The reason the last LoadLibrary or GetProcAddress of this thread failed.
CString GetLoadError();
