/*
 * Declares the library's exception base and the file exception, which carries a cause, the
 * system's error number and a file name. The static functions throw it from the heap, while
 * CFile::Open fills in one that its caller owns.
 */
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

// The class library throws exceptions as heap objects; whoever catches one
// frees it with Delete().
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // Only for objects made with new; the local one in CFile's constructor must not come here.
    void Delete() { delete this; }
    virtual bool GetErrorMessage(CString& message) const;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(int cause, long osError, const CString& fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause that an errno value stands for.
    static int ErrnoToCause(int errnoValue);

    [[noreturn]] static void ThrowErrno(int errnoValue, const CString& fileName = CString());
    [[noreturn]] static void Throw(int cause, long osError, const CString& fileName);

    bool GetErrorMessage(CString& message) const override;

    int m_cause = none;
    // An errno value; at 0 or below GetErrorMessage adds no system text.
    long m_lOsError = 0;
    CString m_strFileName;
};
