#pragma once

#include "platform/mfc/CString.h"

#include <functional>
#include <initializer_list>

namespace merrowby {

// One message of a job: its string-table id, where it applies ("file" or
// "file:line", may be empty) and its text with the inserts in place.
struct JobMessage {
    UINT id = 0;
    CString location;
    CString text;
    bool warning = false;
};

// The suite's error report: a job reports each error once. The host installs
// the handler that shows or records messages; without one an error is shown
// as a message box (the location first).
using MessageHandler = std::function<void(const JobMessage&)>;
MessageHandler SetMessageHandler(MessageHandler handler);

// Formats the message of id with its %1, %2 inserts and reports it.
void ReportError(UINT id, const CString& location, std::initializer_list<CString> inserts);
void ReportWarning(UINT id, const CString& location, std::initializer_list<CString> inserts);

} // namespace merrowby
