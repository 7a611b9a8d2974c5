#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

class CFileException;

// The system's error codes that callers test for, as Windows numbers them.
enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_WRITE_FAULT = 29,
    ERROR_DISK_FULL = 112,
    ERROR_GEN_FAILURE = 31,
};
inline constexpr DWORD STG_E_SHAREVIOLATION = 0x80030020;
inline constexpr DWORD STG_E_LOCKVIOLATION = 0x80030021;

// The last error of the calling thread, as the file layer leaves it.
DWORD GetLastError();
void SetLastError(DWORD code);

// The system's code for what a file exception reports.
DWORD SystemErrorOf(const CFileException& error);

// The system's text for a code ("The system cannot find the file
// specified."), without a trailing line break.
CString SystemErrorMessage(DWORD code);
