#pragma once

#include "platform/mfc/CException.h"

// Thrown, as a heap object, for an argument a function cannot take.
class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    bool GetErrorMessage(CString& message) const override;
};

[[noreturn]] void AfxThrowInvalidArgException();
