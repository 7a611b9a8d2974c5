/*
 * Turns failed file operations into exceptions and into words for the user. An errno value is
 * sorted into a cause, thrown together with the raw value and the file name, and GetErrorMessage
 * later builds its sentence from these three.
 */
#include "platform/mfc/CException.h"

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)

bool CException::GetErrorMessage(CString& message) const {
    message = "An unknown error occurred.";
    return true;
}

int CFileException::ErrnoToCause(int errnoValue) {
    switch (errnoValue) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    // A non-blocking flock fails with this value when another open file holds the lock, which
    // CFile::Open relies on.
    case EWOULDBLOCK: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int errnoValue, const CString& fileName) {
    Throw(ErrnoToCause(errnoValue), errnoValue, fileName);
}

void CFileException::Throw(int cause, long osError, const CString& fileName) {
    // A pointer is thrown, so a handler has to catch a pointer type; catching by reference does
    // not match.
    throw new CFileException(cause, osError, fileName);
}

bool CFileException::GetErrorMessage(CString& message) const {
    const char* what = nullptr;
    switch (m_cause) {
    case fileNotFound: what = "was not found"; break;
    case badPath: what = "has an invalid path"; break;
    case accessDenied: what = "cannot be accessed"; break;
    case sharingViolation:
    case lockViolation: what = "is in use by another program"; break;
    case diskFull: what = "cannot be written: the disk is full"; break;
    case endOfFile: what = "ended unexpectedly"; break;
    default: break;
    }
    // Causes without wording of their own use the system's text: EMFILE becomes tooManyOpenFiles,
    // which the switch skips, so strerror describes it.
    if (what)
        message.Format("The file '%s' %s.", m_strFileName, what);
    else if (m_lOsError > 0)
        message.Format("An error occurred with the file '%s': %s.", m_strFileName, std::strerror(static_cast<int>(m_lOsError)));
    else
        message.Format("An error occurred with the file '%s'.", m_strFileName);
    return true;
}
