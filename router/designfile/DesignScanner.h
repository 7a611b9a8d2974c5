#pragma once

#include "router/designfile/TokenSource.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowick::designfile {

// Turns the bytes of a design text file (UTF-8) into tokens. One pass with
// constant work per byte; keywords come back as shared singletons, and only
// names are copied out of the input.
//
// Blanks are space, tab and the line ends LF, CR, CR LF, VT, FF, NEL, LINE
// SEPARATOR and PARAGRAPH SEPARATOR (the last three as UTF-8). Control
// characters other than these are refused. Every other byte, 0x80 and above
// included, is a name character. A name can hold any byte when quoted with
// QUOTE_A or QUOTE_B; inside quotes two backslashes stand for one and a
// backslash before the quote for the quote, as the identifier writer writes.
//
// Memory stays bounded on any input: a token longer than maxTokenLength is
// refused, and a stream is read in chunks.
class DesignScanner final : public TokenSource {
public:
    static constexpr std::size_t DEFAULT_MAX_TOKEN_LENGTH = std::size_t{4} << 20;
    static constexpr std::size_t DEFAULT_CHUNK_SIZE = std::size_t{64} << 10;

    // Scans text in memory; the text must outlive the scanner.
    DesignScanner(std::string_view text, std::string sourceName);
    DesignScanner(const char* text, std::string sourceName)
        : DesignScanner(std::string_view(text), std::move(sourceName)) {}
    // A temporary string would be gone before the first token.
    DesignScanner(std::string&& text, std::string sourceName) = delete;

    // A copy would read the other's buffer.
    DesignScanner(const DesignScanner&) = delete;
    DesignScanner& operator=(const DesignScanner&) = delete;
    DesignScanner(DesignScanner&&) = default;
    DesignScanner& operator=(DesignScanner&&) = default;
    // Scans a stream chunk by chunk. A read error of the stream raises
    // DesignScanError.
    DesignScanner(std::istream& input, std::string sourceName, std::size_t chunkSize = DEFAULT_CHUNK_SIZE);

    Token nextToken() override;
    void setLexicalState(LexicalState state) override { state_ = state; }
    LexicalState lexicalState() const override { return state_; }
    long line() const override { return tokenLine_ + 1; }
    std::string_view sourceName() const override { return sourceName_; }

    void setMaxTokenLength(std::size_t length) { maxTokenLength_ = length; }
    std::size_t maxTokenLength() const { return maxTokenLength_; }

    // Starts over on new input, in NORMAL at line 1.
    void reset(std::string_view text);
    void reset(std::istream& input);
    // Drops the input; nextToken returns Token::end() from now on.
    void close();

private:
    void startOver();
    bool refill();
    bool available(std::size_t count);
    bool skipBlanks();
    std::size_t unicodeLineEndLength();

    Token endOfInput();
    Token bracket(KeywordId id);
    Token normalWord();
    Token layerWord();
    Token quoted(unsigned char quote);
    Token pinSeparator();
    Token name(std::string_view text);

    void scanWord(const bool* wordTable);
    void scanRawWord();
    std::size_t quotedSectionLength(unsigned char quote);
    std::string_view currentWord() const;
    void appendText(const unsigned char* bytes, std::size_t count);

    [[noreturn]] void fail(long line, const std::string& message) const;
    [[noreturn]] void failTooLong() const;

    std::string sourceName_;
    std::istream* input_ = nullptr;
    std::size_t chunkSize_ = DEFAULT_CHUNK_SIZE;
    std::vector<unsigned char> buffer_;
    const unsigned char* data_ = nullptr;
    std::size_t pos_ = 0;        // next byte to read
    std::size_t end_ = 0;        // end of the valid bytes
    std::size_t tokenStart_ = 0; // bytes from here on survive a refill
    bool inputDone_ = false;

    LexicalState state_ = LexicalState::NORMAL;
    long line_ = 0;      // line ends consumed
    long tokenLine_ = 0; // line ends before the last token
    bool afterCR_ = false;
    bool lastWasLineEnd_ = false;

    std::size_t maxTokenLength_ = DEFAULT_MAX_TOKEN_LENGTH;
    std::string text_; // the last name
};

} // namespace marrowick::designfile
