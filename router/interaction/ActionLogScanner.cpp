/*
 * Cuts the log text into tokens in one forward pass. next() skips separators, counts line ends and
 * picks a rule by the class of the first character; number() takes over for digits, signs and
 * points. Both leave position_ just behind the token, even for an ERROR, so repeated calls move
 * forward until they reach END. The text belongs to the caller and must outlive the scanner.
 */
#include "router/interaction/ActionLogScanner.h"

#include <array>
#include <charconv>

namespace marrowick::interaction {

namespace {

// The numbers must follow the order of CharClass, from LETTER = 1 to UNDERSCORE = 7; bytes not set
// here stay 0, which is OTHER. '\r' is a mere separator, so "\r\n" counts as one line.
constexpr std::array<std::uint8_t, 256> makeClassTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = 1;
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = 1;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = 2;
    table['+'] = 3;
    table['-'] = 3;
    table['.'] = 4;
    table[' '] = 5;
    table['\t'] = 5;
    table['\r'] = 5;
    table[','] = 5;
    table['\n'] = 6;
    table['_'] = 7;
    return table;
}

constexpr std::array<std::uint8_t, 256> CLASS_TABLE = makeClassTable();

} // namespace

ActionLogScanner::CharClass ActionLogScanner::classOf(char c) {
    // The cast to unsigned char matters where char is signed: a byte from 0x80 up would otherwise
    // become a huge index.
    return static_cast<CharClass>(CLASS_TABLE[static_cast<unsigned char>(c)]);
}

// Returns i itself when no digit stands there. classAt gives OTHER past the end, which stops the
// loop without a bounds check.
std::size_t ActionLogScanner::digitsFrom(std::size_t i) const {
    while (classAt(i) == DIGIT) ++i;
    return i;
}

LogToken ActionLogScanner::next() {
    while (position_ < text_.size()) {
        const CharClass c = classOf(text_[position_]);
        if (c == LINE_END) {
            ++line_;
        } else if (c != SEPARATOR) {
            break;
        }
        ++position_;
    }
    LogToken token;
    // Taken after the skipping, so it is the line the token itself starts on.
    token.line = line_;
    if (position_ >= text_.size()) return token;
    const std::size_t start = position_;
    switch (classOf(text_[start])) {
    case LETTER: {
        std::size_t end = start + 1;
        while (classAt(end) == LETTER || classAt(end) == DIGIT || classAt(end) == UNDERSCORE) ++end;
        token.kind = LogToken::Kind::NAME;
        token.text = std::string(text_.substr(start, end - start));
        position_ = end;
        return token;
    }
    case DIGIT:
    case SIGN:
    case DOT:
        return number(start);
    // Reached by OTHER and by an underscore, which may continue a name but not begin one. One
    // character is consumed.
    default:
        token.kind = LogToken::Kind::ERROR;
        token.text = std::string(1, text_[start]);
        ++position_;
        return token;
    }
}

// Finds the longest number first and converts it afterwards. In "-12.5e3" the sign is skipped, the
// integer part ends at 3, the fraction at 5 and the exponent at 7, giving the REAL -12500.
LogToken ActionLogScanner::number(std::size_t start) {
    LogToken token;
    token.line = line_;
    std::size_t i = start;
    if (classAt(i) == SIGN) ++i;
    const std::size_t integerEnd = digitsFrom(i);
    bool real = false;
    std::size_t end = integerEnd;
    std::size_t digits = integerEnd - i;
    if (classAt(end) == DOT) {
        const std::size_t fractionEnd = digitsFrom(end + 1);
        // Digits on either side of the point count together, so "5." and ".5" pass the check below
        // while "-." does not.
        digits += fractionEnd - (end + 1);
        end = fractionEnd;
        real = true;
    }
    if (digits == 0) {
        // A sign or a point without a digit.
        token.kind = LogToken::Kind::ERROR;
        token.text = std::string(text_.substr(start, std::max<std::size_t>(end - start, 1)));
        position_ = start + token.text.size();
        return token;
    }
    if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
        std::size_t j = end + 1;
        if (classAt(j) == SIGN) ++j;
        const std::size_t exponentEnd = digitsFrom(j);
        // Without exponent digits the letter starts a name of its own.
        if (exponentEnd > j) {
            end = exponentEnd;
            // An exponent alone makes the number REAL: "1e5" is not an integer.
            real = true;
        }
    }
    token.text = std::string(text_.substr(start, end - start));
    // Set before the conversion, so a number beyond its range is consumed as well.
    position_ = end;
    const char* first = text_.data() + start;
    // from_chars takes no leading plus.
    if (*first == '+') ++first;
    const char* last = text_.data() + end;
    if (real) {
        const auto [ptr, error] = std::from_chars(first, last, token.real);
        token.kind = (error == std::errc() && ptr == last) ? LogToken::Kind::REAL : LogToken::Kind::ERROR;
    } else {
        // token.integer has 32 bits, so 2147483648 is out of range and becomes an ERROR, with its
        // text kept for the message. Testing ptr against last makes sure that the whole text was
        // converted.
        const auto [ptr, error] = std::from_chars(first, last, token.integer);
        token.kind = (error == std::errc() && ptr == last) ? LogToken::Kind::INTEGER : LogToken::Kind::ERROR;
    }
    return token;
}

} // namespace marrowick::interaction
