/*
 * Hands out message ids in order of first registration and remembers them by lower-cased name; a
 * null or empty name gets 0.
 */
#include "platform/mfc/RegisteredMessages.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

UINT RegisterWindowMessage(const char* name) {
    static std::mutex mutex;
    static std::map<std::string, UINT> ids; // lower-case name to id
    std::string key(name ? name : "");
    if (key.empty()) return 0;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::lock_guard lock(mutex);
    auto [it, added] = ids.emplace(key, 0);
    // The size already counts the new entry, so the first name gets 0xC000 and the second 0xC001.
    if (added) it->second = 0xC000 + static_cast<UINT>(ids.size() - 1);
    return it->second;
}
