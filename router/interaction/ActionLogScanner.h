#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marrowick::interaction {

// One token of an action log.
struct LogToken {
    enum class Kind : std::uint8_t {
        END,     // the end of the text
        NAME,    // a letter-led identifier: a keyword
        INTEGER, // a decimal integer, optionally signed, within 32 bits
        REAL,    // a decimal number with a decimal point or an exponent
        ERROR,   // a character no rule takes, or a number beyond its range
    };
    Kind kind = Kind::END;
    std::string text;
    std::int32_t integer = 0;
    double real = 0.0;
    // The line the token starts on, counting from 1.
    int line = 1;
};

// The lexical scanner of an action log. It reads back everything the log's
// writer writes: keyword names, signed decimal integers, and the two
// coordinates of a point with a decimal point (and maybe an exponent),
// separated by a comma. Blanks, tabs, line ends and the comma are skipped.
//
// It scans a text held by the caller (the log as it stood when the replay
// began), so records appended to the file meanwhile are not read. The
// character classes come from one table; the longest match wins.
class ActionLogScanner {
public:
    explicit ActionLogScanner(std::string_view text) : text_(text) {}

    LogToken next();
    // The line of the position reached.
    int line() const { return line_; }

private:
    enum CharClass : std::uint8_t { OTHER, LETTER, DIGIT, SIGN, DOT, SEPARATOR, LINE_END, UNDERSCORE };
    static CharClass classOf(char c);
    CharClass classAt(std::size_t i) const { return i < text_.size() ? classOf(text_[i]) : OTHER; }
    std::size_t digitsFrom(std::size_t i) const;
    LogToken number(std::size_t start);

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
};

} // namespace marrowick::interaction
