#pragma once

#include "router/designfile/LexicalState.h"
#include "router/designfile/Token.h"

#include <string>
#include <string_view>

namespace marrowick::designfile {

// The only view the readers have of the scanner: tokens one at a time, and a
// switch that makes the next token be read as a plain name.
class TokenSource {
public:
    virtual ~TokenSource() = default;

    // The next token; Token::end() at the end of the input (and on every
    // call after it). Throws DesignScanError on input no token rule takes.
    virtual Token nextToken() = 0;
    // Applies to the next call of nextToken.
    virtual void setLexicalState(LexicalState state) = 0;
    virtual LexicalState lexicalState() const = 0;

    // The line (from 1) where the last token returned starts.
    virtual long line() const = 0;
    // The file name used in messages.
    virtual std::string_view sourceName() const = 0;

    // "file:line: text": where the last token stands, for messages.
    std::string where() const;
    // Prints one message line naming the file and the line of the last token.
    void report(std::string_view text) const;
};

} // namespace marrowick::designfile
