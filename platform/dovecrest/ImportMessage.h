#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <functional>
#include <vector>

// One message of an import: a string-table text with its inserts filled in,
// the file it is about and the line there (0 where no line applies). Id 0
// marks a message that did not come from a string table (an exception's own
// text).
struct ImportMessage {
    enum Kind { kError, kWarning };
    Kind kind = kError;
    UINT id = 0;
    CString file;
    int line = 0;
    CString text;
};

// Where the host wants the messages of every import as they arise; the
// framework also keeps them on the import. Used on the user-interface thread.
using ImportMessageListener = std::function<void(const ImportMessage&)>;
// Installs a listener and returns the previous one; an empty one drops them.
ImportMessageListener SetImportMessageListener(ImportMessageListener listener);

// Hands a message to the installed listener.
void NotifyImportMessage(const ImportMessage& message);

// A message pattern with %1 .. %9 inserts; an insert may carry a printf
// conversion between exclamation marks ("%1!d!"), which is dropped because
// the inserts are texts already. "%%" gives "%".
CString FormatImportMessage(const CString& pattern, const std::vector<CString>& inserts);
