#pragma once

#include "router/designfile/LexicalState.h"
#include "router/designfile/TokenSource.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {
// Board model types handed through a read unchanged into the board's design
// context (declared here; the board model defines them).
class ItemIdSource;
class BoardObserver;
} // namespace marrowick::board

namespace marrowick::designfile {

class Keyword;
class ReadTarget;

// The state of one read of one design-format file, passed to every scope
// reader. Lives for that read only.
//
// Still to come with their readers, in this order among the fields below: the
// plane records and the component placement lists (after observer), the
// library and part swap lists (after viaNames), the net pin table and the
// board's diagnostics level and angle rule (after namePairs), the name and
// number record, the file coordinate map, the file layer table, the router
// settings and the length unit (after hostNameB).
class ReadContext {
public:
    // Scope readers calling scope readers: a bound on the nesting keeps a
    // hostile file from exhausting the stack.
    static constexpr int MAX_SCOPE_NESTING = 200;

    ReadContext(ReadTarget* controller, TokenSource& tokens, board::ItemIdSource* idSource = nullptr,
                board::BoardObserver* observer = nullptr)
        : controller(controller), tokens(tokens), idSource(idSource), observer(observer) {}

    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    ReadTarget* controller;
    TokenSource& tokens;
    board::ItemIdSource* idSource;
    board::BoardObserver* observer;
    // The via padstack names of the structure scope; none until its via
    // entry is read.
    std::optional<std::vector<std::string>> viaNames;
    std::vector<std::array<std::string, 2>> namePairs;
    std::string quoteChar{QUOTE_A};
    std::optional<std::string> hostNameA;
    std::optional<std::string> hostNameB;
    int resolution = 100;
    bool viaAttachAllowed = false;
    bool formatFlag = true;
    bool outlineUsable = true;

    // Prints one message line naming the file and the line of the last token.
    void report(std::string_view text) const { tokens.report(text); }

    int scopeNesting() const { return nesting_; }

    // Counts one level of self-reading scopes while it lives.
    class NestedScope {
    public:
        NestedScope(ReadContext& context, const Keyword& keyword);
        ~NestedScope();
        NestedScope(const NestedScope&) = delete;
        NestedScope& operator=(const NestedScope&) = delete;

        // False (after a message) when the nesting is too deep.
        bool entered() const { return entered_; }

    private:
        ReadContext& context_;
        bool entered_;
    };

private:
    int nesting_ = 0;
};

} // namespace marrowick::designfile
