/*
 * Formats a message from its id and inserts and passes it to the one installed handler, or to
 * CAppError::ShowError when there is none. Errors and warnings take the same path and differ only
 * in a flag, which the fallback does not use.
 */
#include "platform/merrowby/ErrorReport.h"

#include "platform/wistram/CAppError.h"

#include <vector>

namespace merrowby {

namespace {

// Installed by the host on its user-interface thread before any job runs.
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}

void Report(UINT id, const CString& location, std::initializer_list<CString> inserts, bool warning) {
    JobMessage message{id, location, CAppError::FormatError(id, inserts), warning};
    if (Handler()) {
        Handler()(message);
        return;
    }
    CAppError::ShowError(location.IsEmpty() ? message.text : location + ": " + message.text);
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    // The old handler is handed back so that a caller can put it in place again later.
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void ReportError(UINT id, const CString& location, std::initializer_list<CString> inserts) {
    Report(id, location, inserts, false);
}

void ReportWarning(UINT id, const CString& location, std::initializer_list<CString> inserts) {
    Report(id, location, inserts, true);
}

} // namespace merrowby
