/*
 * Throws the exception by pointer, so a handler must catch a pointer, and supplies its fixed text.
 */
#include "platform/mfc/CInvalidArgException.h"

IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

bool CInvalidArgException::GetErrorMessage(CString& message) const {
    message = "Invalid argument.";
    return true;
}

void AfxThrowInvalidArgException() {
    throw new CInvalidArgException;
}
