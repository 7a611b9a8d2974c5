/*
 * Holds an error code per thread and translates file exceptions into system codes, and codes into
 * English text. The steps are independent: SystemErrorOf only returns its code, and a caller that
 * wants GetLastError to report it must pass it to SetLastError. A full disk, for example, goes
 * from diskFull to ERROR_DISK_FULL (112) to the text about missing space.
 */
#include "platform/mfc/SystemError.h"

#include "platform/mfc/CException.h"

#include <cstring>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD code) {
    t_lastError = code;
}

DWORD SystemErrorOf(const CFileException& error) {
    switch (error.m_cause) {
    case CFileException::none: return ERROR_SUCCESS;
    case CFileException::fileNotFound: return ERROR_FILE_NOT_FOUND;
    case CFileException::badPath: return ERROR_PATH_NOT_FOUND;
    case CFileException::accessDenied: return ERROR_ACCESS_DENIED;
    // Sharing and lock violations map to STG_E values, which are large unsigned numbers
    // (0x80030020 and up), so keep them in a DWORD.
    case CFileException::sharingViolation: return STG_E_SHAREVIOLATION;
    case CFileException::lockViolation: return STG_E_LOCKVIOLATION;
    case CFileException::diskFull: return ERROR_DISK_FULL;
    case CFileException::hardIO: return ERROR_WRITE_FAULT;
    default: return ERROR_GEN_FAILURE;
    }
}

CString SystemErrorMessage(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_WRITE_FAULT: return "The system cannot write to the specified device.";
    case ERROR_DISK_FULL: return "There is not enough space on the disk.";
    case STG_E_SHAREVIOLATION: return "Access denied because another caller has the file open and locked.";
    case STG_E_LOCKVIOLATION: return "A lock violation has occurred.";
    // ERROR_GEN_FAILURE has no case of its own and gets this text together with the codes not
    // listed above.
    default: return "A device attached to the system is not functioning.";
    }
}
