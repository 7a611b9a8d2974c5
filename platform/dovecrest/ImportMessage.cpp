/*
 * Passes import messages to one listener shared by the whole program and fills the inserts into
 * message patterns.
 */
#include "platform/dovecrest/ImportMessage.h"

#include <utility>

namespace {

ImportMessageListener& Listener() {
    static ImportMessageListener listener;
    return listener;
}

} // namespace

ImportMessageListener SetImportMessageListener(ImportMessageListener listener) {
    return std::exchange(Listener(), std::move(listener));
}

void NotifyImportMessage(const ImportMessage& message) {
    if (Listener()) Listener()(message);
}

CString FormatImportMessage(const CString& pattern, const std::vector<CString>& inserts) {
    std::string_view text = pattern;
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // A "%" at the very end has nothing to introduce and is kept as text.
        if (ch != '%' || i + 1 >= text.size()) {
            result += ch;
            continue;
        }
        const char next = text[i + 1];
        if (next == '%') {
            result += '%';
            ++i;
        } else if (next >= '1' && next <= '9') {
            const auto n = static_cast<std::size_t>(next - '1');
            // An insert that was not supplied leaves no text, but its marker is still consumed.
            if (n < inserts.size()) result += inserts[n].str();
            ++i;
            if (i + 1 < text.size() && text[i + 1] == '!') {
                // For "%2!d!" i moves to the closing mark and the loop steps past it; without a
                // closing mark the "!" stays as text.
                const std::size_t close = text.find('!', i + 2);
                if (close != std::string_view::npos) i = close;
            }
        } else {
            result += ch;
        }
    }
    return CString(std::move(result));
}
