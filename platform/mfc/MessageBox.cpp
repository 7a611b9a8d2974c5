/*
 * Passes messages to one process-wide handler, guarded by a mutex, or prints them to standard
 * error when none is set.
 */
#include "platform/mfc/MessageBox.h"

#include "platform/mfc/StringTable.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

int AfxMessageBox(const CString& text, UINT type) {
    MessageBoxHandler handler;
    {
        // Only the copy is made under the lock. The handler runs after its release, so it may call
        // AfxMessageBox or SetMessageBoxHandler itself without deadlock.
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) return handler(text, type);
    std::fprintf(stderr, "%s\n", text.GetString());
    return IDOK;
}

int AfxMessageBox(UINT stringId, UINT type) {
    return AfxMessageBox(LoadStringResource(stringId), type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(HandlerMutex());
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
