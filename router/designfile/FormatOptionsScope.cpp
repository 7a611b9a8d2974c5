/*
 * Reads the scope of format options into the format options of the design records. A loop takes
 * one bracketed entry at a time and picks a reader by its keyword; entries it does not know are
 * skipped. The local readers consume their entry up to its closing bracket, so that the loop next
 * meets either another opening bracket or the end of the scope. Values are stored only once their
 * entry has proved complete. A malformed quote entry or the end of the input fails the read,
 * whereas malformed name pair and name-number entries are reported and passed over.
 */
#include "router/designfile/FormatOptionsScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

// The quote character entry; the scanner gives the character as a raw word.
bool readQuoteChar(ReadContext& context) {
    TokenSource& tokens = context.tokens;
    const Token quote = tokens.nextToken();
    if (!quote.isName()) {
        context.report("quote character expected after 'string_quote', found " + quote.describe());
        // The token just read is handed over as well, because it is already out of the source and
        // the skipping has to take it into account.
        ScopeReaderKeyword::skipRestOfEntry(tokens, quote);
        return false;
    }
    const std::string text = quote.nameString();
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        context.report("closing bracket expected after the quote character, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return false;
    }
    // The scanner knows two quote characters; names quoted with another one
    // would not read back, so the writers keep the default.
    if (text.size() != 1 || (text[0] != QUOTE_A && text[0] != QUOTE_B)) {
        context.report("quote character '" + text + "' is not supported: '" + std::string(1, QUOTE_A) + "' or '" +
                       std::string(1, QUOTE_B) + "' expected; '" + std::string(1, QUOTE_A) + "' is used");
        return true;
    }
    context.records.formatOptions.quoteChar = text;
    return true;
}

void readNamePair(ReadContext& context) {
    TokenSource& tokens = context.tokens;
    std::array<std::string, 2> pair;
    for (std::string& name : pair) {
        // The state governs how the scanner takes the next token, so it is set before each of the
        // two names is fetched.
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token token = tokens.nextToken();
        if (!token.isName()) {
            context.report("two names expected in a 'constant' entry, found " + token.describe());
            ScopeReaderKeyword::skipRestOfEntry(tokens, token);
            return;
        }
        name = token.nameString();
    }
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        context.report("closing bracket expected after the two names of a 'constant' entry, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return;
    }
    // The pair is added only after both names and the bracket were read, so the list never holds a
    // pair with one name missing.
    context.records.formatOptions.namePairs.push_back(std::move(pair));
}

void readNameNumber(ReadContext& context) {
    TokenSource& tokens = context.tokens;
    std::optional<board::NameNumberPair>& record = context.records.formatOptions.nameNumber;
    // Clearing first makes the last entry count: a valid entry followed by a malformed one leaves
    // no value, not the earlier one.
    record.reset();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        context.report("name expected in a 'write_resolution' entry, found " + name.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, name);
        return;
    }
    // The 0 only fills the place until the integer is read; the pair reaches the record after the
    // closing bracket.
    board::NameNumberPair pair{name.nameString(), 0};
    const Token number = tokens.nextToken();
    if (!number.isInteger()) {
        context.report("integer expected after the name of a 'write_resolution' entry, found " + number.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, number);
        return;
    }
    pair.number = number.integerValue();
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        context.report("closing bracket expected in a 'write_resolution' entry, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return;
    }
    record = std::move(pair);
}

} // namespace

bool FormatOptionsScope::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    FormatOptions& options = context.records.formatOptions;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) return true;
        if (token.isEnd()) {
            context.report("unexpected end of file inside the '" + std::string(keyword.name()) +
                           "' scope: closing bracket expected");
            return false;
        }
        // Loose tokens between entries are passed over without a message.
        if (!token.isOpen()) continue;
        const Token entry = tokens.nextToken();
        if (entry.is(KeywordId::QUOTE_CHAR_KEYWORD)) {
            if (!readQuoteChar(context)) return false;
        } else if (entry.is(KeywordId::HOST_PROGRAM_KEYWORD)) {
            // When no name can be read, a value from an earlier entry stays in place.
            if (std::optional<std::string> name = DesignTextFile::readName(tokens)) options.hostProgram = std::move(name);
        } else if (entry.is(KeywordId::HOST_VERSION_KEYWORD)) {
            if (std::optional<std::string> name = DesignTextFile::readName(tokens)) options.hostVersion = std::move(name);
        } else if (entry.is(KeywordId::NAME_PAIR_KEYWORD)) {
            readNamePair(context);
        } else if (entry.is(KeywordId::NAME_NUMBER_KEYWORD)) {
            readNameNumber(context);
        } else if (entry.is(KeywordId::FORMAT_FLAG_CLEAR_KEYWORD)) {
            // The keyword alone clears the flag. Whatever else the entry contains is skipped
            // unread.
            options.formatFlag = false;
            ScopeReaderKeyword::skipScope(tokens);
        } else {
            // The end of the input, if it comes, is reported by the loop.
            ScopeReaderKeyword::skipRestOfEntry(tokens, entry);
        }
    }
}

} // namespace marrowick::designfile
