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
};

} // namespace marrowick::designfile
