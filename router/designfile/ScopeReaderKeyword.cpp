#include "router/designfile/ScopeReaderKeyword.h"

#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"

namespace marrowick::designfile {

namespace {
void reportUnclosed(const Keyword& keyword, ReadContext& context) {
    context.report("unexpected end of file inside the '" + std::string(keyword.name()) +
                   "' scope: closing bracket expected");
}
} // namespace

bool ScopeReaderKeyword::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    bool afterOpen = false;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            reportUnclosed(keyword, context);
            return false;
        }
        if (afterOpen) {
            afterOpen = false;
            const Keyword* inner = token.keywordOrNull();
            if (inner && inner->readsScope()) {
                if (!inner->readScope(context)) return false;
            } else if (!skipRestOfEntry(tokens, token)) {
                reportUnclosed(keyword, context);
                return false;
            }
            continue;
        }
        if (token.isClose()) return true;
        afterOpen = token.isOpen();
    }
}

bool ScopeReaderKeyword::skipScope(TokenSource& tokens, std::int64_t depth) {
    while (depth > 0) {
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token token = tokens.nextToken();
        if (token.isEnd()) return false;
        if (token.isOpen()) {
            ++depth;
        } else if (token.isClose()) {
            --depth;
        }
    }
    return true;
}

bool ScopeReaderKeyword::skipRestOfEntry(TokenSource& tokens, const Token& last) {
    if (last.isEnd()) return false;
    if (last.isClose()) return true;
    return skipScope(tokens, last.isOpen() ? 2 : 1);
}

} // namespace marrowick::designfile
