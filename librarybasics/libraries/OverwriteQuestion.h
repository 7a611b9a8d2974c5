#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

// The answers a copy job keeps while it runs: overwrite without asking, keep
// without asking, and the user's cancel.
struct OverwriteAnswers {
    bool yesToAll = false;
    bool noToAll = false;
    bool cancel = false;
};

// The library a copy job writes to, its class and whether to overwrite
// without asking.
struct CopyTarget {
    CString path;
    CRuntimeClass* libraryClass = nullptr;
    bool yesToAll = false;
};

// Asks whether the library's item of the name is to be replaced, with the
// text of textId (the name at its %s). True to replace; the answers for the
// rest of the job are updated (a no to all also clears yes to all).
bool ConfirmOverwrite(UINT textId, const CString& name, OverwriteAnswers& answers);
