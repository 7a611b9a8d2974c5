/*
 * Throws the cancellation as a pointer to a heap object, which the catcher frees.
 */
#include "platform/mfc/CUserException.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

void CUserException::Throw() {
    throw new CUserException;
}

bool CUserException::GetErrorMessage(CString& message) const {
    message = "The operation was cancelled.";
    return true;
}
