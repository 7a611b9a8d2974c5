#pragma once

#include "router/board/output/Locale.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowick::board {

// One named table of user-visible texts in English and German, keyed by a
// short key. A set registers itself in the router-wide catalogue (Messages)
// while it lives; define each set once, as a static object next to its user.
//
// Texts may hold the placeholders {0}, {1}, ... that format() fills in.
class MessageSet {
public:
    using Entry = std::pair<std::string_view, std::string_view>;

    MessageSet(std::string_view name, std::initializer_list<Entry> english, std::initializer_list<Entry> german);
    ~MessageSet();
    MessageSet(const MessageSet&) = delete;
    MessageSet& operator=(const MessageSet&) = delete;

    const std::string& name() const { return name_; }

    // The text of the key in the locale's language, else the English one; a
    // key missing in both prints one diagnostic line and yields the key.
    std::string text(const Locale& locale, std::string_view key) const;
    // text() with every {i} replaced by args[i]; placeholders without an
    // argument stay as they are.
    std::string format(const Locale& locale, std::string_view key, std::initializer_list<std::string_view> args) const;

    bool contains(Language language, std::string_view key) const;
    // The keys of one language, sorted.
    std::vector<std::string> keys(Language language) const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& table(Language language) const { return language == Language::GERMAN ? german_ : english_; }

    std::string name_;
    Table english_;
    Table german_;
};

// The router-wide message catalogue: every live MessageSet by name. The user
// interface reads its own sets through it as the board does.
class Messages {
public:
    // The text of a key of a named set; a missing set prints one diagnostic
    // line and yields the key.
    static std::string text(const Locale& locale, std::string_view set, std::string_view key);
    // The set of that name, or null.
    static const MessageSet* find(std::string_view set);
    // The names of the registered sets, sorted.
    static std::vector<std::string> setNames();
    // The parts one after the other (builds a line without chains of
    // temporary strings).
    static std::string join(std::initializer_list<std::string_view> parts);
    // Replaces every {i} in pattern by args[i].
    static std::string substitute(std::string_view pattern, std::initializer_list<std::string_view> args);

private:
    friend class MessageSet;
    static void add(const MessageSet& set);
    static void remove(const MessageSet& set);
};

} // namespace marrowick::board
