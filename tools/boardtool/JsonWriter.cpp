/*
 * Appends fields to a JSON object kept open in text_, which starts as a lone brace. The field
 * overloads first call key, which writes the separating comma, the quoted name and the colon, and
 * then append their value. Names and string values both pass through quote, which escapes and
 * repairs them byte by byte. Duplicate names are not detected: both would be written.
 */
#include "tools/boardtool/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace marrowick::tools {

namespace {

// The length of the well-formed UTF-8 sequence at text[i], 0 when none
// starts there (overlong forms, surrogates and values beyond U+10FFFF are
// not well-formed).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    const std::size_t left = text.size() - i;
    // Checks the bound before reading, so a sequence cut off by the end of the text is rejected.
    const auto continuation = [&](std::size_t k) { return k < text.size() && (byte(k) & 0xC0) == 0x80; };
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && continuation(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !continuation(i + 1) || !continuation(i + 2)) return 0;
        const unsigned char b1 = byte(i + 1);
        // After E0 a second byte below A0 would encode a value under U+0800, which fits in two
        // bytes.
        if (b0 == 0xE0 && b1 < 0xA0) return 0;
        // ED A0 is where the surrogates begin, at U+D800.
        if (b0 == 0xED && b1 >= 0xA0) return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return 0;
        const unsigned char b1 = byte(i + 1);
        if (b0 == 0xF0 && b1 < 0x90) return 0;
        // F4 8F BF BF is U+10FFFF, the last code point, so a second byte of 90 or more goes past
        // it.
        if (b0 == 0xF4 && b1 >= 0x90) return 0;
        return 4;
    }
    return 0;
}

void appendInteger(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, result.ptr);
}

} // namespace

std::string JsonWriter::quote(std::string_view value) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size();) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(value, i);
        if (length == 0) {
            // Just one byte is skipped, so that good text right after a broken sequence survives:
            // E2 82 41 gives two replacement characters and then A.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(value.substr(i, length));
            i += length;
        }
    }
    out += '"';
    return out;
}

void JsonWriter::key(std::string_view name) {
    // A size of 1 means only the opening brace is there, so the first field gets no comma.
    if (text_.size() > 1) text_ += ',';
    text_ += quote(name);
    text_ += ':';
}

JsonWriter& JsonWriter::field(std::string_view name, std::string_view value) {
    key(name);
    text_ += quote(value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, bool value) {
    key(name);
    text_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, std::int64_t value) {
    key(name);
    appendInteger(text_, value);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, double value, int decimals) {
    key(name);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    // Fixed notation of the largest double needs 309 digits before the point; with a sign, the
    // point and at most 17 decimals that is 328 characters. The clamp on decimals keeps this bound
    // true.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 17));
    text_.append(digits, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::field(std::string_view name, std::initializer_list<std::int64_t> values) {
    key(name);
    text_ += '[';
    bool first = true;
    for (std::int64_t value : values) {
        if (!first) text_ += ',';
        first = false;
        appendInteger(text_, value);
    }
    text_ += ']';
    return *this;
}

} // namespace marrowick::tools
