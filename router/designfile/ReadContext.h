#pragma once

#include "router/designfile/DesignRecords.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/TokenSource.h"

#include <optional>
#include <string_view>

namespace marrowick::designfile {

class Keyword;

// The state of one read of one design-format file, passed to every scope
// reader: the tokens, the records the readers fill, and the layer table the
// shape readers look layer names up in. Lives for that read only; the board
// is built from the records afterwards.
class ReadContext {
public:
    // Scope readers calling scope readers: a bound on the nesting keeps a
    // hostile file from exhausting the stack.
    static constexpr int MAX_SCOPE_NESTING = 200;

    ReadContext(TokenSource& tokens, DesignRecords& records) : tokens(tokens), records(records) {}

    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    TokenSource& tokens;
    DesignRecords& records;
    // The layers known so far: none until a layer-dependent entry needs
    // them; after the first structure scope its layers, as on the board.
    std::optional<FileLayerStructure> fileLayers;

    const FileLayerStructure* layerTable() const { return fileLayers ? &*fileLayers : nullptr; }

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
