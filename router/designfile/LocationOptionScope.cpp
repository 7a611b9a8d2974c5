#include "router/designfile/LocationOptionScope.h"

#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

bool LocationOptionScope::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    bool flag = false;
    bool afterOpen = false;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            context.report("unexpected end of file inside the '" + std::string(keyword.name()) +
                           "' scope: closing bracket expected");
            return false;
        }
        if (afterOpen) {
            afterOpen = false;
            if (token.is(KeywordId::PLACEMENT_FLAG_KEYWORD)) {
                flag = readFlag(tokens);
            } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, token)) {
                context.report("unexpected end of file inside the '" + std::string(keyword.name()) + "' scope");
                return false;
            }
            continue;
        }
        if (token.isClose()) break;
        afterOpen = token.isOpen();
    }
    // Never cleared here: another option scope may have asked for it.
    if (flag) context.records.placementFlag = true;
    return true;
}

void LocationOptionScope::write(bool flag, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PLACEMENT_OPTION_KEYWORD).name());
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(KeywordId::PLACEMENT_FLAG_KEYWORD).name());
    writer.write(" ");
    writer.write(Keyword::get(flag ? KeywordId::PLACEMENT_FLAG_VALUE_KEYWORD
                                   : KeywordId::PLACEMENT_FLAG_OTHER_VALUE_KEYWORD)
                     .name());
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    writer.endScope();
}

bool LocationOptionScope::readFlag(TokenSource& tokens) {
    const Token value = tokens.nextToken();
    if (!value.isKeyword() && !value.isName() && !value.isNumber()) {
        tokens.report("placement flag value expected, found " + value.describe());
        return false;
    }
    if (value.isOpen() || value.isClose()) {
        tokens.report("placement flag value expected, found " + value.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, value);
        return false;
    }
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the placement flag value, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return false;
    }
    return value.is(KeywordId::PLACEMENT_FLAG_VALUE_KEYWORD);
}

} // namespace marrowick::designfile
