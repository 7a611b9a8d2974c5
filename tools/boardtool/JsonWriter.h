#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marrowick::tools {

// Builds one JSON object on one line. Strings are escaped (quote, backslash,
// control characters) and kept valid UTF-8: a byte that does not belong to
// a well-formed UTF-8 sequence becomes U+FFFD. Numbers never depend on the
// locale.
class JsonWriter {
public:
    JsonWriter& field(std::string_view key, std::string_view value);
    JsonWriter& field(std::string_view key, const char* value) { return field(key, std::string_view(value)); }
    JsonWriter& field(std::string_view key, bool value);
    JsonWriter& field(std::string_view key, std::int64_t value);
    JsonWriter& field(std::string_view key, int value) { return field(key, static_cast<std::int64_t>(value)); }
    // A number with a fixed count of decimals; not finite gives null.
    JsonWriter& field(std::string_view key, double value, int decimals);
    // An array of integers.
    JsonWriter& field(std::string_view key, std::initializer_list<std::int64_t> values);

    // The object so far, closed.
    std::string text() const { return text_ + "}"; }

    // The string as a JSON string literal, quotes included.
    static std::string quote(std::string_view value);

private:
    void key(std::string_view name);

    std::string text_ = "{";
};

} // namespace marrowick::tools
