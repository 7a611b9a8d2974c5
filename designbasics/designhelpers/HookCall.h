#pragma once

#include "platform/mfc/CString.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CBusyCursor.h"

#include <optional>

// The one way every host hook is called (internal to the library): a missing
// hook is reported by the table's message with the operation's label and
// gives the neutral result; a present hook is called, with the busy cursor
// shown around it where asked.
namespace hook_call {

enum class Busy { No, Yes };

template <typename Result, typename Hook, typename... Args>
Result Call(Hook hook, UINT messageId, const char* label, Busy busy, Result neutral, Args&&... args) {
    if (!hook) {
        CAppError::ReportError(messageId, CString(label));
        return neutral;
    }
    std::optional<CBusyCursor> cursor;
    if (busy == Busy::Yes) cursor.emplace();
    return hook(std::forward<Args>(args)...);
}

template <typename Hook, typename... Args>
void CallVoid(Hook hook, UINT messageId, const char* label, Busy busy, Args&&... args) {
    if (!hook) {
        CAppError::ReportError(messageId, CString(label));
        return;
    }
    std::optional<CBusyCursor> cursor;
    if (busy == Busy::Yes) cursor.emplace();
    hook(std::forward<Args>(args)...);
}

} // namespace hook_call
