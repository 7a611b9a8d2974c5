#pragma once

#include "router/designfile/Keyword.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marrowick::designfile {

enum class TokenKind : std::uint8_t { END, KEYWORD, NAME, INTEGER, REAL };

// One token of the design text. A name views text owned by the token source;
// it stays valid until the source returns its next name or number, so a
// reader that keeps a name copies it (nameString).
class Token {
public:
    static Token end() { return Token(TokenKind::END); }
    static Token keyword(const Keyword& keyword) {
        Token token(TokenKind::KEYWORD);
        token.keyword_ = &keyword;
        return token;
    }
    static Token name(std::string_view text) {
        Token token(TokenKind::NAME);
        token.text_ = text;
        return token;
    }
    static Token integer(std::int32_t value) {
        Token token(TokenKind::INTEGER);
        token.integer_ = value;
        return token;
    }
    static Token real(double value) {
        Token token(TokenKind::REAL);
        token.real_ = value;
        return token;
    }

    TokenKind kind() const { return kind_; }
    bool isEnd() const { return kind_ == TokenKind::END; }
    bool isKeyword() const { return kind_ == TokenKind::KEYWORD; }
    bool isName() const { return kind_ == TokenKind::NAME; }
    bool isInteger() const { return kind_ == TokenKind::INTEGER; }
    bool isReal() const { return kind_ == TokenKind::REAL; }
    bool isNumber() const { return kind_ == TokenKind::INTEGER || kind_ == TokenKind::REAL; }

    bool is(KeywordId id) const { return kind_ == TokenKind::KEYWORD && keyword_->id() == id; }
    bool isOpen() const { return is(KeywordId::OPEN_SCOPE); }
    bool isClose() const { return is(KeywordId::CLOSE_SCOPE); }

    // Null unless a keyword.
    const Keyword* keywordOrNull() const { return kind_ == TokenKind::KEYWORD ? keyword_ : nullptr; }
    // Empty unless a name.
    std::string_view nameView() const { return kind_ == TokenKind::NAME ? text_ : std::string_view(); }
    std::string nameString() const { return std::string(nameView()); }
    std::int32_t integerValue() const { return kind_ == TokenKind::INTEGER ? integer_ : 0; }
    // An integer or a real as a double; 0 for any other token.
    double numberValue() const {
        if (kind_ == TokenKind::INTEGER) return integer_;
        if (kind_ == TokenKind::REAL) return real_;
        return 0.0;
    }

    // For messages: what the token is, names cut short.
    std::string describe() const;

private:
    explicit Token(TokenKind kind) : kind_(kind) {}

    TokenKind kind_;
    union {
        const Keyword* keyword_;
        std::int32_t integer_;
        double real_ = 0.0;
    };
    std::string_view text_;
};

} // namespace marrowick::designfile
