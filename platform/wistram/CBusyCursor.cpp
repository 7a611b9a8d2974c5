/*
 * Counts the live cursor objects and calls the handler, if one is set, only when the count leaves
 * zero or returns to it, so nested scopes give one pair of calls.
 */
#include "platform/wistram/CBusyCursor.h"

namespace {

int g_count = 0;

CBusyCursor::Handler& ActiveHandler() {
    static CBusyCursor::Handler handler;
    return handler;
}

} // namespace

CBusyCursor::CBusyCursor() {
    if (g_count++ == 0 && ActiveHandler()) ActiveHandler()(true);
}

CBusyCursor::~CBusyCursor() {
    if (--g_count == 0 && ActiveHandler()) ActiveHandler()(false);
}

int CBusyCursor::GetBusyCount() {
    return g_count;
}

CBusyCursor::Handler CBusyCursor::SetHandler(Handler handler) {
    Handler previous = std::move(ActiveHandler());
    ActiveHandler() = std::move(handler);
    return previous;
}
