/*
 * Splits the input into tokens with a buffer that is refilled block by block. nextToken skips
 * blanks, collects the longest word through peek and advance, and only then decides what the word
 * is: integer, real, keyword or name, in that order. The last token's text and line stay available
 * until the next call.
 */
#include "router/ui/GuiSettingsScanner.h"

#include <charconv>
#include <limits>

namespace marrowick::ui {

namespace {

// Takes an int, like isWordCharacter, so that the -1 of peek can be passed and matches nothing.
bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWordCharacter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.';
}

// The digits from `at` on; their count.
std::size_t digitRun(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && isDigit(text[at + n])) ++n;
    return n;
}

std::size_t signLength(std::string_view text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// A sign alone has no digits and is no integer, so the scanner ends up treating it as a name.
bool isIntegerText(std::string_view text) {
    const std::size_t sign = signLength(text);
    const std::size_t digits = digitRun(text, sign);
    return digits > 0 && sign + digits == text.size();
}

// [+-] then digits "." digits (either run may be empty, not both), then an
// optional exponent; or digits with an exponent.
bool isRealText(std::string_view text) {
    // For -1.5e3 the position moves from 1 over the whole digit to 2, over the point and its digit
    // to 4, and over the exponent to 6, the length of the text. A lone point or an unfinished 1e
    // is refused and becomes a name.
    std::size_t at = signLength(text);
    const std::size_t whole = digitRun(text, at);
    at += whole;
    std::size_t fraction = 0;
    bool point = false;
    if (at < text.size() && text[at] == '.') {
        point = true;
        fraction = digitRun(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return false;
    bool exponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t digits = digitRun(text, e);
        if (digits == 0) return false;
        at = e + digits;
        exponent = true;
    }
    return at == text.size() && (point || exponent);
}

} // namespace

GuiSettingsScanner::GuiSettingsScanner(std::istream& input) : input_(input), block_(BLOCK_SIZE) {}

bool GuiSettingsScanner::refill() {
    if (atEnd_) return false;
    // A short last block sets the stream's fail state but still delivers its characters, so the
    // count decides and not the state. An input of 20000 characters comes as 16384, then 3616,
    // then 0, which marks the end.
    input_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
    end_ = static_cast<std::size_t>(input_.gcount());
    position_ = 0;
    if (input_.bad()) inputFailed_ = true;
    if (end_ == 0) {
        atEnd_ = true;
        return false;
    }
    return true;
}

int GuiSettingsScanner::peek() {
    if (position_ == end_ && !refill()) return -1;
    // Without the cast a byte above 127 could turn negative and be mistaken for the end of the
    // input.
    return static_cast<unsigned char>(block_[position_]);
}

void GuiSettingsScanner::advance() {
    // Needs a preceding peek that found a character. Only the line feed counts, so a carriage
    // return and line feed pair is one line.
    if (block_[position_] == '\n') ++currentLine_;
    ++position_;
}

std::optional<GuiSettingsToken> GuiSettingsScanner::nextToken() {
    text_.clear();
    int c = peek();
    while (c >= 0 && isBlank(c)) {
        advance();
        c = peek();
    }
    // Taken after the blanks, so an error names the line where the token starts.
    tokenLine_ = currentLine_;
    if (c < 0) return std::nullopt;
    if (c == '(' || c == ')') {
        text_.push_back(static_cast<char>(c));
        advance();
        return c == '(' ? GuiSettingsKeyword::OPEN_SCOPE : GuiSettingsKeyword::CLOSE_SCOPE;
    }
    if (!isWordCharacter(c)) {
        text_.push_back(static_cast<char>(c));
        throw GuiSettingsError(tokenLine_, "a character that starts no token: <" + text_ + ">");
    }
    // The character that ends the word stays in the buffer: 30) gives the integer 30 now and the
    // closing bracket on the next call.
    while (c >= 0 && isWordCharacter(c)) {
        text_.push_back(static_cast<char>(c));
        advance();
        c = peek();
    }
    if (isIntegerText(text_)) {
        // from_chars takes no leading plus.
        const char* first = text_.data() + (text_[0] == '+' ? 1 : 0);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), value);
        // 2147483647 still fits, while 2147483648 ends the scan with an error instead of becoming
        // a real.
        if (error != std::errc() || end != text_.data() + text_.size())
            throw GuiSettingsError(tokenLine_, "the integer " + text_ + " does not fit into 32 bits");
        return value;
    }
    if (isRealText(text_)) {
        const char* first = text_.data() + (text_[0] == '+' ? 1 : 0);
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), value);
        if (error != std::errc() || end != text_.data() + text_.size())
            throw GuiSettingsError(tokenLine_, "the number " + text_ + " is out of range");
        return value;
    }
    if (const std::optional<GuiSettingsKeyword> keyword = guiSettingsKeywordOf(text_)) return *keyword;
    return text_;
}

} // namespace marrowick::ui
