/*
 * Turns a token into the short wording that reader messages quote, chosen by its kind.
 */
#include "router/designfile/Token.h"

#include "router/designfile/NumberText.h"

namespace marrowick::designfile {

namespace {
constexpr std::size_t SHOWN_NAME_LENGTH = 60;
}

std::string Token::describe() const {
    switch (kind_) {
    case TokenKind::END:
        return "end of file";
    case TokenKind::KEYWORD:
        // Brackets are keywords too, so they are picked out before the general wording.
        if (keyword_->id() == KeywordId::OPEN_SCOPE) return "'('";
        if (keyword_->id() == KeywordId::CLOSE_SCOPE) return "')'";
        return "keyword '" + std::string(keyword_->name()) + "'";
    case TokenKind::NAME:
        // Exactly 60 bytes are shown whole; 61 give the first 60, then "...' (61 bytes)". The cut
        // counts bytes and can split a multi-byte character.
        if (text_.size() > SHOWN_NAME_LENGTH) {
            return "name '" + std::string(text_.substr(0, SHOWN_NAME_LENGTH)) + "...' (" +
                   std::to_string(text_.size()) + " bytes)";
        }
        return "name '" + std::string(text_) + "'";
    case TokenKind::INTEGER:
        return "integer " + std::string(NumberText::integer(integer_).view());
    case TokenKind::REAL:
        return "number " + std::string(NumberText::real(real_).view());
    }
    return "token";
}

} // namespace marrowick::designfile
