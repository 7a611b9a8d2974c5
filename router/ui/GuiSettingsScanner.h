#pragma once

#include "router/ui/GuiSettingsKeyword.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace marrowick::ui {

// A token of the interface settings file: a keyword, a 32-bit integer, a
// real or a name (any other word).
using GuiSettingsToken = std::variant<GuiSettingsKeyword, std::int32_t, double, std::string>;

// A scanning error, or a malformed entry found by the settings file reader:
// what and on which line of the file.
class GuiSettingsError : public std::runtime_error {
public:
    GuiSettingsError(long line, const std::string& message) : std::runtime_error(message), line_(line) {}
    long line() const { return line_; }

private:
    long line_;
};

// Turns the characters of an interface settings file into tokens, longest
// match first: blanks and line ends between tokens; "(" and ")"; words of
// letters, digits and "_", "-", "+", ".". A word is an integer
// ([+-]digits), a real (digits with a decimal point, an exponent or both),
// a keyword when it spells one exactly, and a name otherwise. Tokens may be
// of any length; the input is read in blocks of BLOCK_SIZE characters. Any
// other character and an integer beyond 32 bits are scanning errors
// (GuiSettingsError with the line). It counts lines from 1.
class GuiSettingsScanner {
public:
    static constexpr std::size_t BLOCK_SIZE = 16384;

    // The stream must outlive the scanner.
    explicit GuiSettingsScanner(std::istream& input);

    // The next token; none at the end of the input. Throws GuiSettingsError
    // for a scanning error; an input error of the stream sets inputFailed.
    std::optional<GuiSettingsToken> nextToken();

    // The line of the last token's first character (or where the input
    // ended).
    long line() const { return tokenLine_; }
    // The characters of the last token.
    const std::string& text() const { return text_; }
    // The stream reported a read error (not the end of the input).
    bool inputFailed() const { return inputFailed_; }

private:
    // The next character, or -1 at the end of the input.
    int peek();
    void advance();
    bool refill();

    std::istream& input_;
    std::vector<char> block_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool inputFailed_ = false;
    long currentLine_ = 1;
    long tokenLine_ = 1;
    std::string text_;
};

} // namespace marrowick::ui
