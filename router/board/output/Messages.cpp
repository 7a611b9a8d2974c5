/*
 * Stores the message sets and finds their texts through one process-wide registry. A set enters
 * the registry at the end of its constructor and leaves it in its destructor; in between, Messages
 * finds it by name. A text is looked up in the wanted language, then in English, and at last the
 * key itself is returned. The mutex guards only the registry's map, and texts are read after it is
 * released, so a set must outlive the calls that use it.
 */
#include "router/board/output/Messages.h"

#include "router/geometry/Diagnostics.h"

#include <mutex>

namespace marrowick::board {

namespace {

// The pointers do not own the sets. The transparent comparison lets find() search with a
// string_view without building a string.
struct Registry {
    std::mutex mutex;
    // Every live set of a name; the newest answers (a test may shadow a set).
    std::map<std::string, std::vector<const MessageSet*>, std::less<>> sets;
};

// Built on first use, so that sets defined as static objects of any
// translation unit find it; never destroyed, so that sets may leave it in
// any order at exit.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

} // namespace

MessageSet::MessageSet(std::string_view name, std::initializer_list<Entry> english,
                       std::initializer_list<Entry> german)
    : name_(name) {
    // emplace() keeps the first text if a key is listed twice.
    for (const auto& [key, text] : english) english_.emplace(std::string(key), std::string(text));
    for (const auto& [key, text] : german) german_.emplace(std::string(key), std::string(text));
    // Registered last, so that a thread which finds the set sees complete tables.
    Messages::add(*this);
}

// The members still exist while this body runs, so remove() can read the name.
MessageSet::~MessageSet() { Messages::remove(*this); }

std::string MessageSet::text(const Locale& locale, std::string_view key) const {
    const Table& own = table(locale.language());
    if (auto found = own.find(key); found != own.end()) return found->second;
    // For English this searches the same table again; for German it is the fallback.
    if (auto found = english_.find(key); found != english_.end()) return found->second;
    geometry::Diagnostics::line(Messages::join({"Messages: no text for key '", key, "' in set '", name_, "'"}));
    return std::string(key);
}

std::string MessageSet::format(const Locale& locale, std::string_view key,
                               std::initializer_list<std::string_view> args) const {
    return Messages::substitute(text(locale, key), args);
}

bool MessageSet::contains(Language language, std::string_view key) const {
    const Table& own = table(language);
    return own.find(key) != own.end();
}

std::vector<std::string> MessageSet::keys(Language language) const {
    std::vector<std::string> result;
    for (const auto& entry : table(language)) result.push_back(entry.first);
    return result;
}

std::string Messages::text(const Locale& locale, std::string_view set, std::string_view key) {
    if (const MessageSet* found = find(set)) return found->text(locale, key);
    geometry::Diagnostics::line(join({"Messages: no message set '", set, "'"}));
    return std::string(key);
}

const MessageSet* Messages::find(std::string_view set) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.sets.find(set);
    // back() needs a non-empty list, which holds because remove() drops the entry together with
    // its last set.
    return found == r.sets.end() ? nullptr : found->second.back();
}

std::vector<std::string> Messages::setNames() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& entry : r.sets) names.push_back(entry.first);
    return names;
}

// Adds up the sizes first, so that the result is allocated once.
std::string Messages::join(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string result;
    result.reserve(size);
    for (std::string_view part : parts) result += part;
    return result;
}

// Goes through the pattern once from left to right. Inserted arguments are not scanned again, so
// an argument containing "{0}" appears literally.
std::string Messages::substitute(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string result;
    result.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            // Allows one to three characters between the braces: "{}" fails the second test, and
            // "{123}" just passes with close - i = 4. The limit also keeps index at 999 or less,
            // so it cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
                }
                if (digits && index < args.size()) {
                    result += *(args.begin() + index);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copies a single character, so after a brace that starts no usable placeholder the search
        // resumes right behind it: "{{0}" yields "{" and then the argument.
        result += pattern[i++];
    }
    return result;
}

void Messages::add(const MessageSet& set) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.sets[set.name()].push_back(&set);
}

void Messages::remove(const MessageSet& set) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.sets.find(set.name());
    if (found == r.sets.end()) return;
    // Erases by address, so sets of one name may leave in any order; when the newest goes, the one
    // before it answers again.
    std::erase(found->second, &set);
    if (found->second.empty()) r.sets.erase(found);
}

} // namespace marrowick::board
