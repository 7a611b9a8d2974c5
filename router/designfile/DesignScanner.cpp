/*
 * Splits the text of a design file into tokens: brackets, keywords, numbers and names. nextToken
 * picks the rule from the lexical state, which a keyword, a bracket or the reader itself may have
 * set, and from the class of the first byte. Input is a text in memory or a stream read in chunks
 * into a buffer that moves and grows. The bytes from tokenStart_ on survive a refill, but pointers
 * and offsets taken before it do not, so the scan loops reload them. Lines are counted from 0 and
 * reported from 1.
 */
#include "router/designfile/DesignScanner.h"

#include "router/designfile/DesignScanError.h"

#include <array>
#include <charconv>
#include <cstring>
#include <istream>
#include <limits>

namespace marrowick::designfile {

namespace {

// Each byte has exactly one class, so a table lookup decides how a token starts and where a word
// ends.
enum CharClass : unsigned char {
    C_NAME,
    C_SPACE,   // space, tab
    C_LF,
    C_CR,
    C_VTFF,    // vertical tab, form feed: line ends of their own
    C_OPEN,
    C_CLOSE,
    C_QUOTE,
    C_CONTROL, // refused outside quotes
    C_LEAD,    // 0xC2 or 0xE2: may start NEL, LINE or PARAGRAPH SEPARATOR
};

// The order counts: the control range is filled first and tab, line feed and the other blanks are
// then taken out of it. Bytes from 0x80 up stay name bytes except for the two lead bytes, so UTF-8
// names pass unchanged.
constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) classes[c] = C_NAME;
    for (int c = 0; c < 0x20; ++c) classes[c] = C_CONTROL;
    classes[0x7F] = C_CONTROL;
    classes[' '] = C_SPACE;
    classes['\t'] = C_SPACE;
    classes['\n'] = C_LF;
    classes['\r'] = C_CR;
    classes['\v'] = C_VTFF;
    classes['\f'] = C_VTFF;
    classes['('] = C_OPEN;
    classes[')'] = C_CLOSE;
    classes[static_cast<unsigned char>(QUOTE_A)] = C_QUOTE;
    classes[static_cast<unsigned char>(QUOTE_B)] = C_QUOTE;
    classes[0xC2] = C_LEAD;
    classes[0xE2] = C_LEAD;
    return classes;
}
constexpr std::array<unsigned char, 256> CLASSES = makeClasses();

// Bytes that continue a word; a quote inside a word is an ordinary byte.
constexpr std::array<bool, 256> makeWordBytes(bool separatorEnds) {
    std::array<bool, 256> word{};
    // Lead bytes are left out on purpose: a word scan stops at them and looks at the bytes that
    // follow to tell a line separator from an ordinary character.
    for (int c = 0; c < 256; ++c) word[c] = CLASSES[c] == C_NAME || CLASSES[c] == C_QUOTE;
    if (separatorEnds) word[static_cast<unsigned char>(PIN_SEPARATOR)] = false;
    return word;
}
constexpr std::array<bool, 256> WORD = makeWordBytes(false);
constexpr std::array<bool, 256> WORD_BEFORE_SEPARATOR = makeWordBytes(true);

// Bytes that end a plain run inside a quoted string (besides the quote).
constexpr std::array<bool, 256> makeQuotedStops() {
    std::array<bool, 256> stop{};
    stop['\\'] = true;
    stop['\n'] = true;
    stop['\r'] = true;
    stop['\v'] = true;
    stop['\f'] = true;
    stop[0xC2] = true;
    stop[0xE2] = true;
    return stop;
}
constexpr std::array<bool, 256> QUOTED_STOP = makeQuotedStops();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// OUT_OF_RANGE is kept apart from NOT_A_NUMBER because the first ends the read, while the second
// lets the word become a name.
enum class NumberParse { NOT_A_NUMBER, INTEGER, REAL, OUT_OF_RANGE };

// A number is a whole word of: optional sign, digits with an optional point
// (a leading or trailing point is fine, one digit at least), optional
// exponent. Integers beyond 32 bits are read as reals.
NumberParse parseNumber(std::string_view word, std::int32_t& integer, double& real) {
    const char* p = word.data();
    const char* const end = p + word.size();
    bool negative = false;
    // The word must not be empty, as its first byte is read without a check; normalWord calls this
    // only after looking at that byte.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa = p;
    while (p != end && isDigit(*p)) ++p;
    const std::size_t wholeDigits = static_cast<std::size_t>(p - mantissa);
    bool point = false;
    std::size_t fractionDigits = 0;
    if (p != end && *p == '.') {
        point = true;
        ++p;
        const char* fraction = p;
        while (p != end && isDigit(*p)) ++p;
        fractionDigits = static_cast<std::size_t>(p - fraction);
    }
    // A lone sign or point has no digits and so remains a name, while .5 and 5. are both numbers.
    if (wholeDigits + fractionDigits == 0) return NumberParse::NOT_A_NUMBER;
    bool exponent = false;
    bool negativeExponent = false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-')) {
            negativeExponent = *q == '-';
            ++q;
        }
        const char* digits = q;
        while (q != end && isDigit(*q)) ++q;
        // An e without digits after it, as in 1e or 2e+, makes the whole word a name.
        if (q == digits) return NumberParse::NOT_A_NUMBER;
        p = q;
        exponent = true;
    }
    // Anything left over means the word merely starts like a number, as 74LS00 does, and it is
    // kept as a name.
    if (p != end) return NumberParse::NOT_A_NUMBER;

    // Up to 18 digits can't overflow 64 bits while the value is built. The sign is applied before
    // the range test, so -2147483648 is still an integer, whereas 2147483648 goes on to be read as
    // a real.
    if (!point && !exponent && wholeDigits <= 18) {
        std::int64_t value = 0;
        for (const char* d = mantissa; d != mantissa + wholeDigits; ++d) value = value * 10 + (*d - '0');
        if (negative) value = -value;
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            integer = static_cast<std::int32_t>(value);
            return NumberParse::INTEGER;
        }
    }

    // from_chars takes no plus sign; the sign is put back afterwards.
    double value = 0.0;
    auto result = std::from_chars(mantissa, end, value, std::chars_format::general);
    // Here 1e-400 becomes 0 and 1e400 is refused. Without an exponent, a value with only zeros
    // before the point can only be too small.
    if (result.ec == std::errc::result_out_of_range) {
        bool allZeroWhole = true;
        for (const char* d = mantissa; d != mantissa + wholeDigits; ++d) allZeroWhole = allZeroWhole && *d == '0';
        // Too small to hold is zero; too large is refused.
        if (!(negativeExponent || (!exponent && allZeroWhole))) return NumberParse::OUT_OF_RANGE;
        value = 0.0;
    } else if (result.ec != std::errc() || result.ptr != end) {
        return NumberParse::NOT_A_NUMBER;
    }
    real = negative ? -value : value;
    return NumberParse::REAL;
}

// The high half of the byte gives the first digit and the low half the second: 27 is 1 * 16 + 11
// and gives 0x1B.
std::string hexByte(unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text += digits[c >> 4];
    text += digits[c & 15];
    return text;
}

} // namespace

DesignScanner::DesignScanner(std::string_view text, std::string sourceName) : sourceName_(std::move(sourceName)) {
    reset(text);
}

// The chunk size has a lower bound of 16 because refill doubles the buffer when it is full, and
// doubling a size of 0 would never make room.
DesignScanner::DesignScanner(std::istream& input, std::string sourceName, std::size_t chunkSize)
    : sourceName_(std::move(sourceName)), chunkSize_(chunkSize < 16 ? 16 : chunkSize) {
    reset(input);
}

// Puts position, line count and lexical state back to the start. The token length limit is not
// touched and carries over to the next input.
void DesignScanner::startOver() {
    pos_ = 0;
    end_ = 0;
    tokenStart_ = 0;
    state_ = LexicalState::NORMAL;
    line_ = 0;
    tokenLine_ = 0;
    afterCR_ = false;
    lastWasLineEnd_ = false;
    text_.clear();
}

// The text is not copied, so the caller must keep it alive while tokens are read. With no stream
// set, refill gives false at the end of the text.
void DesignScanner::reset(std::string_view text) {
    startOver();
    input_ = nullptr;
    buffer_ = {};
    data_ = reinterpret_cast<const unsigned char*>(text.data());
    end_ = text.size();
    inputDone_ = true;
}

void DesignScanner::reset(std::istream& input) {
    startOver();
    input_ = &input;
    buffer_.assign(chunkSize_, 0);
    data_ = buffer_.data();
    inputDone_ = false;
}

// After this nextToken finds neither bytes nor a stream and gives the end of the input.
void DesignScanner::close() {
    startOver();
    input_ = nullptr;
    buffer_ = {};
    data_ = nullptr;
    inputDone_ = true;
}

void DesignScanner::fail(long line, const std::string& message) const {
    // The stored lines start at 0, hence the 1 added for the message. This always throws, so the
    // switch cases that end in a call of fail never run on into the next case.
    throw DesignScanError(sourceName_, line + 1, message);
}

void DesignScanner::failTooLong() const {
    fail(tokenLine_, "token longer than " + std::to_string(maxTokenLength_) + " bytes");
}

// Reads more input behind end_, keeping the bytes from tokenStart_ on.
bool DesignScanner::refill() {
    if (inputDone_ || !input_) return false;
    // With tokenStart_ 10, pos_ 14 and end_ 16, the last 6 bytes move to the front, and pos_
    // becomes 4 and end_ 6. The two ranges may overlap, which memmove allows and memcpy does not.
    if (tokenStart_ > 0) {
        const std::size_t kept = end_ - tokenStart_;
        std::memmove(buffer_.data(), buffer_.data() + tokenStart_, kept);
        pos_ -= tokenStart_;
        end_ = kept;
        tokenStart_ = 0;
    }
    if (end_ == buffer_.size()) {
        // One token fills the whole buffer.
        if (end_ > maxTokenLength_) failTooLong();
        buffer_.resize(buffer_.size() * 2);
    }
    // Resizing may have moved the buffer, so data_ is set anew before anyone reads through it.
    data_ = buffer_.data();
    input_->read(reinterpret_cast<char*>(buffer_.data() + end_), static_cast<std::streamsize>(buffer_.size() - end_));
    const std::streamsize count = input_->gcount();
    if (input_->bad()) fail(line_, "read error");
    // The last read usually comes up short and sets the stream's fail state, yet its bytes count.
    // Only a read that brings nothing marks the end, and the stream is not asked again after that.
    if (count <= 0) {
        inputDone_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(count);
    return true;
}

// Looks ahead without consuming anything; false means that the input ends sooner. A refill in here
// may shift pos_ and replace data_, so callers must read through the members afterwards.
bool DesignScanner::available(std::size_t count) {
    while (end_ - pos_ < count) {
        if (!refill()) return false;
    }
    return true;
}

// At a 0xC2 or 0xE2 byte: the length of NEL, LINE SEPARATOR or PARAGRAPH
// SEPARATOR starting here, else 0.
std::size_t DesignScanner::unicodeLineEndLength() {
    if (data_[pos_] == 0xC2) {
        if (!available(2)) return 0;
        return data_[pos_ + 1] == 0x85 ? 2 : 0;
    }
    if (!available(3)) return 0;
    return data_[pos_ + 1] == 0x80 && (data_[pos_ + 2] == 0xA8 || data_[pos_ + 2] == 0xA9) ? 3 : 0;
}

// Skips blanks and counts line ends; false at the end of the input.
bool DesignScanner::skipBlanks() {
    // The line state is kept in locals during the loop and must be written back on both ways out.
    long line = line_;
    bool afterCR = afterCR_;
    bool lastWasLineEnd = lastWasLineEnd_;
    for (;;) {
        const unsigned char* const d = data_;
        const std::size_t e = end_;
        std::size_t p = pos_;
        bool token = false;
        while (p < e && !token) {
            switch (CLASSES[d[p]]) {
            case C_SPACE:
                afterCR = false;
                lastWasLineEnd = false;
                ++p;
                break;
            case C_LF:
                // A line feed right after a carriage return belongs to the same line end, so CR LF
                // counts once. The flag also holds across a refill, when the two bytes fall into
                // different chunks.
                if (!afterCR) ++line;
                afterCR = false;
                lastWasLineEnd = true;
                ++p;
                break;
            case C_CR:
                ++line;
                afterCR = true;
                lastWasLineEnd = true;
                ++p;
                break;
            case C_VTFF:
                ++line;
                afterCR = false;
                lastWasLineEnd = true;
                ++p;
                break;
            default:
                token = true;
                break;
            }
        }
        pos_ = p;
        // The blanks passed so far are given up here, so the next refill does not keep them and
        // long runs of blanks don't make the buffer grow.
        tokenStart_ = p;
        if (token) {
            // A lead byte ends the inner loop like a token does. If it turns out to start a line
            // separator, that is skipped and counted; otherwise it is the first byte of a word.
            if (CLASSES[d[p]] == C_LEAD) {
                const std::size_t length = unicodeLineEndLength();
                if (length != 0) {
                    pos_ += length;
                    ++line;
                    afterCR = false;
                    lastWasLineEnd = true;
                    continue;
                }
            }
            line_ = line;
            afterCR_ = false;
            lastWasLineEnd_ = false;
            return true;
        }
        if (!refill()) {
            line_ = line;
            afterCR_ = afterCR;
            lastWasLineEnd_ = lastWasLineEnd;
            return false;
        }
    }
}

// The view points into the input or the buffer and is valid only until the next refill.
std::string_view DesignScanner::currentWord() const {
    return {reinterpret_cast<const char*>(data_ + tokenStart_), pos_ - tokenStart_};
}

// Extends the token from pos_ while the table allows it, and leaves pos_ on the first byte that
// does not belong. The end of the input ends a word as well. The token may come out empty if its
// first byte is not in the table.
void DesignScanner::scanWord(const bool* wordTable) {
    for (;;) {
        const unsigned char* const d = data_;
        const std::size_t e = end_;
        std::size_t p = pos_;
        while (p < e && wordTable[d[p]]) ++p;
        pos_ = p;
        if (p == e) {
            if (p - tokenStart_ > maxTokenLength_) failTooLong();
            if (!refill()) break;
            continue;
        }
        // A lead byte that starts no line separator is part of the word. Just this byte is stepped
        // over, as the bytes after it are name bytes.
        if (CLASSES[d[p]] == C_LEAD && unicodeLineEndLength() == 0) {
            ++pos_;
            continue;
        }
        break;
    }
    if (pos_ - tokenStart_ > maxTokenLength_) failTooLong();
}

// At a quote inside a raw word: the length of the quoted section from this
// quote to its partner on the same line, or 0 when the quote stands alone
// (followed by a delimiter, or unmatched before the line end).
std::size_t DesignScanner::quotedSectionLength(unsigned char quote) {
    // At the very end of the input the quote has no partner, so scanRawWord takes it as a single
    // byte.
    if (!available(2)) return 0;
    const unsigned char next = data_[pos_ + 1];
    if (!WORD[next] && CLASSES[next] != C_LEAD) return 0;
    for (std::size_t offset = 1;; ++offset) {
        if (!available(offset + 1)) return 0;
        const unsigned char c = data_[pos_ + offset];
        if (c == quote) return offset + 1;
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return 0;
        if (pos_ + offset - tokenStart_ > maxTokenLength_) failTooLong();
    }
}

// A word taken as it stands, quotes included; a quoted section may hold
// blanks and brackets. Serves the quote character and clearance types such
// as "power lines"_default.
void DesignScanner::scanRawWord() {
    for (;;) {
        if (pos_ == end_) {
            if (pos_ - tokenStart_ > maxTokenLength_) failTooLong();
            if (!refill()) break;
        }
        const unsigned char c = data_[pos_];
        const unsigned char charClass = CLASSES[c];
        if (charClass == C_NAME) {
            ++pos_;
        } else if (charClass == C_LEAD) {
            if (unicodeLineEndLength() != 0) break;
            ++pos_;
        } else if (charClass == C_QUOTE) {
            // For "power lines"_default the section is 13 bytes long, blank and both quotes
            // included, and the loop then goes on with _default. A quote that stands alone counts
            // as one byte.
            const std::size_t section = quotedSectionLength(c);
            pos_ += section == 0 ? 1 : section;
        } else {
            break;
        }
    }
    if (pos_ - tokenStart_ > maxTokenLength_) failTooLong();
}

// The limit is tested before appending, so text_ never grows past it, even for a quoted string
// spread over many chunks.
void DesignScanner::appendText(const unsigned char* bytes, std::size_t count) {
    if (text_.size() + count > maxTokenLength_) failTooLong();
    text_.append(reinterpret_cast<const char*>(bytes), count);
}

// The word is copied into text_, so the token no longer depends on the buffer, whose bytes the
// next refill may move. The text in text_ lasts until the next name or quoted string.
Token DesignScanner::name(std::string_view text) {
    text_.assign(text.data(), text.size());
    return Token::name(text_);
}

Token DesignScanner::endOfInput() {
    tokenLine_ = lastWasLineEnd_ && line_ > 0 ? line_ - 1 : line_;
    return Token::end();
}

Token DesignScanner::bracket(KeywordId id) {
    ++pos_;
    // A bracket ends whatever state was set for the next word, so a missing name can't change how
    // the following entry is read.
    state_ = LexicalState::NORMAL;
    return Token::keyword(Keyword::get(id));
}

Token DesignScanner::normalWord() {
    scanWord(WORD.data());
    const std::string_view word = currentWord();
    const char first = word.front();
    // Only words that begin like a number are parsed as one; a word such as e5 goes on to the
    // keyword lookup.
    if (isDigit(first) || first == '-' || first == '+' || first == '.') {
        std::int32_t integer = 0;
        double real = 0.0;
        switch (parseNumber(word, integer, real)) {
        case NumberParse::INTEGER:
            return Token::integer(integer);
        case NumberParse::REAL:
            return Token::real(real);
        case NumberParse::OUT_OF_RANGE:
            fail(tokenLine_, "number out of range: " + std::string(word.substr(0, 60)));
        case NumberParse::NOT_A_NUMBER:
            break;
        }
    } else if (first >= 'a' && first <= 'z') {
        if (const Keyword* keyword = Keyword::find(word)) {
            // The new state applies to the token after the keyword, for instance to take a name
            // that looks like a number or keyword as plain text.
            if (keyword->switchesState()) state_ = keyword->stateAfter();
            return Token::keyword(*keyword);
        }
    }
    return name(word);
}

Token DesignScanner::layerWord() {
    scanWord(WORD.data());
    state_ = LexicalState::NORMAL;
    const std::string_view word = currentWord();
    // Only these three keywords are recognised in place of a layer name. Any other word, a number
    // or another keyword included, is given as a name, so layers may be called that.
    if (const Keyword* keyword = Keyword::find(word)) {
        const KeywordId id = keyword->id();
        if (id == KeywordId::DESIGN_KEYWORD || id == KeywordId::LAYER_TYPE_SIGNAL_KEYWORD ||
            id == KeywordId::LAYER_TYPE_MIXED_KEYWORD) {
            return Token::keyword(*keyword);
        }
    }
    return name(word);
}

// After the opening quote: the content up to the closing quote.
Token DesignScanner::quoted(unsigned char quote) {
    const long startLine = tokenLine_;
    text_.clear();
    for (;;) {
        // What came before is already in text_, so the buffer needs to keep only the bytes from
        // here on. The string may thus be longer than the buffer.
        tokenStart_ = pos_;
        const unsigned char* const d = data_;
        const std::size_t e = end_;
        std::size_t p = pos_;
        while (p < e && d[p] != quote && !QUOTED_STOP[d[p]]) ++p;
        if (p > pos_) {
            appendText(d + pos_, p - pos_);
            afterCR_ = false;
            pos_ = p;
        }
        if (p == e) {
            tokenStart_ = pos_;
            // The message names the line of the opening quote, as the end of the file would say
            // little about where the quote is missing.
            if (!refill()) {
                tokenLine_ = startLine;
                fail(startLine, "quoted string starting here is not closed before the end of the file");
            }
            continue;
        }
        const unsigned char c = d[p];
        if (c == quote) {
            ++pos_;
            state_ = LexicalState::NORMAL;
            return Token::name(text_);
        }
        if (c == '\\') {
            // The identifier writer's two escapes: two backslashes stand for
            // one, a backslash and the quote for the quote. A backslash before
            // anything else is kept as it stands.
            unsigned char escaped = '\\';
            std::size_t length = 1;
            // With the input ending right after the backslash there is nothing to look at; the
            // backslash is kept and the next round reports the open string.
            if (available(2) && (data_[pos_ + 1] == '\\' || data_[pos_ + 1] == quote)) {
                escaped = data_[pos_ + 1];
                length = 2;
            }
            appendText(&escaped, 1);
            pos_ += length;
            afterCR_ = false;
            continue;
        }
        std::size_t length = 1;
        if (c == '\n') {
            // Line ends stay in the content and are counted by the same rule as between tokens, so
            // CR LF adds two bytes to the text but one line.
            if (!afterCR_) ++line_;
            afterCR_ = false;
        } else if (c == '\r') {
            ++line_;
            afterCR_ = true;
        } else if (c == '\v' || c == '\f') {
            ++line_;
            afterCR_ = false;
        } else {
            length = unicodeLineEndLength();
            if (length != 0) {
                ++line_;
            } else {
                length = 1;
            }
            afterCR_ = false;
        }
        // Reads through data_ and pos_ rather than d and p, since looking for a line separator may
        // have refilled the buffer.
        appendText(data_ + pos_, length);
        pos_ += length;
    }
}

// Blanks are not skipped, so the separator must follow the component name directly. The state is
// left as it is, here and after the component name, so the reader has to set the next one itself.
Token DesignScanner::pinSeparator() {
    tokenStart_ = pos_;
    tokenLine_ = line_;
    if (!available(1)) return endOfInput();
    const unsigned char c = data_[pos_];
    if (c != static_cast<unsigned char>(PIN_SEPARATOR)) {
        fail(line_, std::string("pin separator '") + PIN_SEPARATOR + "' expected in a pin reference, found " +
                        (CLASSES[c] == C_NAME ? std::string(1, static_cast<char>(c)) : hexByte(c)));
    }
    ++pos_;
    afterCR_ = false;
    static constexpr char separator[] = {PIN_SEPARATOR, '\0'};
    return Token::name(std::string_view(separator, 1));
}

Token DesignScanner::nextToken() {
    if (state_ == LexicalState::QUOTED_A || state_ == LexicalState::QUOTED_B) {
        // A reader that sets a quoted state asks for the rest of a string.
        tokenStart_ = pos_;
        tokenLine_ = line_;
        return quoted(static_cast<unsigned char>(state_ == LexicalState::QUOTED_A ? QUOTE_A : QUOTE_B));
    }
    // Both checks come before skipBlanks: inside a string blanks are content, and before a pin
    // separator they are an error.
    if (state_ == LexicalState::PIN_SEPARATOR_NEXT) return pinSeparator();
    if (!skipBlanks()) return endOfInput();
    tokenLine_ = line_;
    const unsigned char c = data_[pos_];
    switch (CLASSES[c]) {
    case C_OPEN:
        return bracket(KeywordId::OPEN_SCOPE);
    case C_CLOSE:
        return bracket(KeywordId::CLOSE_SCOPE);
    case C_CONTROL:
        fail(tokenLine_, "unexpected control character " + hexByte(c));
    case C_QUOTE:
        // In the state for the quote character the quote is itself the value and goes to
        // scanRawWord. In the other states it opens a quoted string, even where a name or layer is
        // expected.
        if (state_ != LexicalState::QUOTE_CHAR_NEXT) {
            ++pos_;
            return quoted(c);
        }
        break;
    default:
        break;
    }
    switch (state_) {
    case LexicalState::NAME_NEXT:
        scanWord(WORD.data());
        state_ = LexicalState::NORMAL;
        return name(currentWord());
    case LexicalState::LAYER_NEXT:
        return layerWord();
    case LexicalState::PIN_COMPONENT_NEXT:
        scanWord(WORD_BEFORE_SEPARATOR.data());
        // The word is empty when the separator comes first, so a pin reference without a component
        // name ends the read.
        if (pos_ == tokenStart_) fail(tokenLine_, "component name expected in a pin reference");
        return name(currentWord());
    case LexicalState::QUOTE_CHAR_NEXT:
        scanRawWord();
        state_ = LexicalState::NORMAL;
        return name(currentWord());
    default:
        return normalWord();
    }
}

} // namespace marrowick::designfile
