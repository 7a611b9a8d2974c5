#pragma once

#include "platform/mfc/CException.h"

// Raised to stop an operation that the user cancelled; the catcher says
// nothing more to the user and frees it with Delete().
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    [[noreturn]] static void Throw();
    bool GetErrorMessage(CString& message) const override;
};
