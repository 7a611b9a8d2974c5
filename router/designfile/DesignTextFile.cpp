/*
 * Takes a token, checks its kind and then deals with the closing bracket, a pattern shared by the
 * readers of short entries. A wrong token goes to one helper that reports it and skips the entry,
 * and a missing bracket after a single value ends up there too. Nothing is kept between calls:
 * position and lexical state live in the token source.
 */
#include "router/designfile/DesignTextFile.h"

#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

// Reports a token that does not fit and skips the rest of its entry.
void mismatch(TokenSource& tokens, const Token& token, std::string_view expected) {
    tokens.report(std::string(expected) + " expected, found " + token.describe());
    // The token is handed on because it is already consumed and may itself be a bracket.
    ScopeReaderKeyword::skipRestOfEntry(tokens, token);
}

// The closing bracket after a value; false (after a message) when missing.
bool closeAfterValue(TokenSource& tokens, std::string_view value) {
    const Token token = tokens.nextToken();
    if (token.isClose()) return true;
    mismatch(tokens, token, "closing bracket after " + std::string(value));
    return false;
}

} // namespace

double DesignTextFile::readNumber(TokenSource& tokens) {
    const Token token = tokens.nextToken();
    if (!token.isNumber()) {
        mismatch(tokens, token, "number");
        return 0.0;
    }
    const double value = token.numberValue();
    // Extra values void the number: "5 6)" gives 0.0, not 5.
    return closeAfterValue(tokens, "the number") ? value : 0.0;
}

int DesignTextFile::readInteger(TokenSource& tokens) {
    const Token token = tokens.nextToken();
    if (!token.isInteger()) {
        mismatch(tokens, token, "integer");
        return 0;
    }
    const int value = token.integerValue();
    return closeAfterValue(tokens, "the integer") ? value : 0;
}

bool DesignTextFile::readOnOff(TokenSource& tokens) {
    const Token token = tokens.nextToken();
    if (!token.is(KeywordId::ON_KEYWORD) && !token.is(KeywordId::OFF_KEYWORD)) {
        mismatch(tokens, token, "'on' or 'off'");
        return false;
    }
    ScopeReaderKeyword::skipScope(tokens);
    return token.is(KeywordId::ON_KEYWORD);
}

std::optional<std::vector<std::string>> DesignTextFile::readNameList(TokenSource& tokens) {
    std::vector<std::string> names;
    for (;;) {
        // Set anew for each token, so no name depends on the state outlasting the one before.
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token token = tokens.nextToken();
        // An immediate bracket gives an empty list, which differs from nullopt for a bad entry.
        if (token.isClose()) return names;
        if (!token.isName()) {
            mismatch(tokens, token, "name");
            return std::nullopt;
        }
        names.push_back(token.nameString());
    }
}

std::optional<std::string> DesignTextFile::readName(TokenSource& tokens) {
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token token = tokens.nextToken();
    if (!token.isName()) {
        mismatch(tokens, token, "name");
        return std::nullopt;
    }
    std::string name = token.nameString();
    // The result is ignored on purpose: unlike a number, the name survives a missing bracket.
    closeAfterValue(tokens, "name '" + name + "'");
    return name;
}

} // namespace marrowick::designfile
