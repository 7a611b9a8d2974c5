/*
 * Reads a scope by letting each nested keyword that can read itself do so and skipping other
 * entries by counting brackets. A walk cut off by the end of the input is reported in
 * finishWalk(), so a truncated scope never counts as read.
 */
#include "router/designfile/ScopeReaderKeyword.h"

#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"

namespace marrowick::designfile {

bool ScopeReaderKeyword::readScope(const Keyword& keyword, ReadContext& context) {
    const ScopeWalk end = walkEntries(context.tokens, [&](const Token& token) {
        const Keyword* inner = token.keywordOrNull();
        if (inner && inner->readsScope()) return inner->readScope(context) ? EntryStep::NEXT : EntryStep::FAILED;
        return skipEntry(context.tokens, token);
    });
    return finishWalk(end, keyword, context);
}

bool ScopeReaderKeyword::finishWalk(ScopeWalk end, const Keyword& keyword, ReadContext& context) {
    if (end == ScopeWalk::END_OF_INPUT) {
        context.report("unexpected end of file inside the '" + std::string(keyword.name()) +
                       "' scope: closing bracket expected");
    }
    return end == ScopeWalk::CLOSED;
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
    // An opening bracket as the last token has started a nested scope, so two closing brackets are
    // due: after the second bracket in (a ( b) c), both b) and c) must go. Other tokens leave just
    // the entry's own.
    return skipScope(tokens, last.isOpen() ? 2 : 1);
}

} // namespace marrowick::designfile
