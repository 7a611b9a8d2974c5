#pragma once

#include "router/designfile/Token.h"
#include "router/designfile/TokenSource.h"

#include <cstdint>

namespace marrowick::designfile {

class Keyword;
class ReadContext;

// How scopes are read and passed over. Every reader is entered just after its
// keyword (the opening bracket and the keyword consumed) and returns having
// consumed the scope's closing bracket.
// What reading one entry of a scope came to.
enum class EntryStep { NEXT, FAILED, END_OF_INPUT };

// How a walk over a scope's entries ended.
enum class ScopeWalk { CLOSED, FAILED, END_OF_INPUT };

class ScopeReaderKeyword {
public:
    // The generic scope body: nested self-reading scopes read themselves,
    // other scopes are skipped, values between scopes are passed over. The
    // end of the input before the closing bracket is an error: a truncated
    // file must not read as a good board.
    static bool readScope(const Keyword& keyword, ReadContext& context);

    // Skips to the closing bracket that ends the scope, `depth` levels up
    // (1: the scope whose keyword was just read). Every token is read as a
    // name, so keywords, numbers and brackets inside quotes inside the
    // skipped text mean nothing. False at the end of the input.
    static bool skipScope(TokenSource& tokens, std::int64_t depth = 1);

    // After `last`, a token inside an entry that does not fit: skips to the
    // end of that entry, so that the reader goes on with the next one. False
    // at the end of the input.
    static bool skipRestOfEntry(TokenSource& tokens, const Token& last);

    // The result of a walk over the entries of the scope of `keyword`: true
    // when it closed; an end of the input inside the scope is reported.
    static bool finishWalk(ScopeWalk end, const Keyword& keyword, ReadContext& context);

    // skipRestOfEntry as the step of an entry walk.
    static EntryStep skipEntry(TokenSource& tokens, const Token& last) {
        return skipRestOfEntry(tokens, last) ? EntryStep::NEXT : EntryStep::END_OF_INPUT;
    }

    // Walks a scope's entries up to and including its closing bracket: the
    // token after each opening bracket goes to `readEntry`, which reads the
    // rest of that entry (its closing bracket included). Values between
    // entries are passed over. The caller reports an END_OF_INPUT, naming
    // its scope; a FAILED entry has reported itself.
    template <class ReadEntry>
    static ScopeWalk walkEntries(TokenSource& tokens, ReadEntry&& readEntry) {
        bool afterOpen = false;
        for (;;) {
            const Token token = tokens.nextToken();
            if (token.isEnd()) return ScopeWalk::END_OF_INPUT;
            if (afterOpen) {
                afterOpen = false;
                const EntryStep step = readEntry(token);
                if (step == EntryStep::FAILED) return ScopeWalk::FAILED;
                if (step == EntryStep::END_OF_INPUT) return ScopeWalk::END_OF_INPUT;
                continue;
            }
            if (token.isClose()) return ScopeWalk::CLOSED;
            afterOpen = token.isOpen();
        }
    }
};

} // namespace marrowick::designfile
