// Writing a whole design from a board.

#include "router/designfile/DesignTextFile.h"

#include "router/board/DesignContext.h"
#include "router/board/LengthUnit.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/ComponentLocationScope.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NetListScope.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/PartSwapGroupScope.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/designfile/RoutedWiresScope.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <ostream>

namespace marrowick::designfile {

namespace {

using K = KeywordId;


// Other programs write this entry; the reader skips it.
constexpr std::string_view QUOTED_BLANKS_ENTRY = "space_in_quoted_tokens on";

// Only the opening bracket and the keyword are written here, so the caller has to add the values
// and then closeScopeToken. An entry left open would take in whatever is written next.
void openEntry(K keyword, geometry::ScopedTextWriter& writer) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(word(keyword));
}

// The quote character and the quoted-blanks entry are written for each board. The remaining
// entries depend on the source info, and without it the scope ends right after those two.
void writeFormatOptions(const board::DesignContext& design, const geometry::IdentifierWriter& identifiers,
                        geometry::ScopedTextWriter& writer) {
    const std::optional<board::DesignSourceInfo>& info = design.sourceInfo();
    writer.beginScope();
    writer.write(word(K::FORMAT_OPTIONS_KEYWORD));
    openEntry(K::QUOTE_CHAR_KEYWORD, writer);
    writer.write(" ");
    writer.write(identifiers.quote());
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(QUOTED_BLANKS_ENTRY);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    if (info) {
        // The table holds pointers to the optional names, so both can go through one loop without
        // being copied.
        const std::pair<K, const std::optional<std::string>*> hosts[] = {{K::HOST_PROGRAM_KEYWORD, &info->sourceName},
                                                                         {K::HOST_VERSION_KEYWORD, &info->sourceNumber}};
        for (const auto& [keyword, name] : hosts) {
            // Only an absent name is skipped. A name that is present but empty still gets its
            // entry.
            if (!*name) continue;
            openEntry(keyword, writer);
            writer.write(" ");
            identifiers.write(**name, writer);
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
        // Each pair becomes an entry of its own with both names in their stored order. An empty
        // list writes nothing.
        for (const std::array<std::string, 2>& pair : info->sourceRef) {
            openEntry(K::NAME_PAIR_KEYWORD, writer);
            for (const std::string& name : pair) {
                writer.write(" ");
                identifiers.write(name, writer);
            }
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
        // The emptiness test comes first because an empty name has no first character to write,
        // and the entry would then hold an empty identifier before its number.
        if (info->sourceExtra && !info->sourceExtra->name.empty()) {
            openEntry(K::NAME_NUMBER_KEYWORD, writer);
            writer.write(" ");
            // Only the first character is kept: a name "abc" with number 7 is written as the
            // identifier a followed by 7.
            identifiers.write(info->sourceExtra->name.substr(0, 1), writer);
            writer.write(" ");
            writer.write(NumberText::integer(info->sourceExtra->number).view());
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
        // The entry has no value, its presence alone carries the meaning. A set flag therefore
        // writes nothing, and neither does a design without source info.
        if (!info->sourceFlag) {
            openEntry(K::FORMAT_FLAG_CLEAR_KEYWORD, writer);
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
    }
    writer.endScope();
}

// The unit name goes before the number, which is written as a whole number.
void writeResolution(const board::DesignContext& design, geometry::ScopedTextWriter& writer) {
    openEntry(K::RESOLUTION_KEYWORD, writer);
    writer.write(" ");
    writer.write(board::nameText(design.unit()));
    writer.write(" ");
    writer.write(NumberText::integer(design.resolution()).view());
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

// The source text is used only when it is exactly one character long. An empty or longer text, or
// missing source info, falls back to QUOTE_A, so the result is one character in every case.
std::string quoteOf(const board::RouterBoard& board) {
    const std::optional<board::DesignSourceInfo>& info = board.designContext().sourceInfo();
    if (info && info->sourceText.size() == 1) return info->sourceText;
    return std::string(1, QUOTE_A);
}

} // namespace

// The context must already hold the writer, the board and the identifiers, since they are used
// without a null test. The design scope opened here encloses all the scopes written below.
bool DesignTextFile::writeScopes(WriteContext& context, std::string_view designName) {
    geometry::ScopedTextWriter& writer = *context.writer;
    const board::DesignContext& design = context.board->designContext();
    writer.beginScope();
    writer.write(word(K::DESIGN_KEYWORD));
    writer.write(" ");
    context.identifiers->write(designName, writer);
    writeFormatOptions(design, *context.identifiers, writer);
    // The resolution names the length unit of the file's coordinates, so it is written ahead of
    // the scopes that follow.
    writeResolution(design, writer);
    // This is the one scope whose result is tested. When it fails, the later scopes are left out,
    // but the design scope is still ended before returning.
    if (!BoardSetupScope::write(context)) {
        writer.endScope();
        return false;
    }
    ComponentLocationScope::write(context);
    FootprintLibraryScope::write(context);
    PartSwapGroupScope::write(context);
    NetListScope::write(context);
    RoutedWiresScope::write(context);
    writer.endScope();
    // The scopes after the board setup report nothing back here, so an output error in any of them
    // shows only through the state of the writer.
    return !writer.failed();
}

// The context points at the writer and identifiers local to this call and at parts of the board,
// so nothing may keep it after the return. The settings pointer is handed on as it comes, without
// a test.
bool DesignTextFile::write(std::ostream& output, const board::RouterBoard& board,
                           const board::RoutingJobSettings* settings, std::string_view designName) {
    geometry::ScopedTextWriter writer(output);
    // The quote character has to be settled before the first name is written, because this one
    // object writes the names and also supplies the character announced in the format options.
    geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), quoteOf(board));
    WriteContext context;
    context.board = &board;
    context.routerSettings = settings;
    context.writer = &writer;
    context.coordinateMap = board.designContext().coordinateMap();
    context.identifiers = &identifiers;
    context.option = true;
    context.rules = &board.rules();
    context.layers = &board.layers();
    const bool complete = writeScopes(context, designName);
    // The writer is closed before either result is looked at, so it is closed after a failed scope
    // too. Joining both calls with && would skip the close in that case.
    const bool closed = writer.close();
    if (!complete || !closed) {
        // The board setup can fail without the writer holding an error text, and the general
        // wording then takes its place.
        geometry::Diagnostics::line("the design '" + std::string(designName) + "' was not written: " +
                                    (writer.errorMessage().empty() ? std::string("a write error") : writer.errorMessage()));
        return false;
    }
    return true;
}

bool DesignTextFile::writeFile(const std::string& path, const board::RouterBoard& board,
                               const board::RoutingJobSettings* settings, std::string_view designName) {
    // The lambda holds its arguments by reference and must run before this call returns. Its
    // result tells ReplacingFileWriter whether the design was written completely.
    return ReplacingFileWriter::write(
        path, [&](std::ostream& output) { return write(output, board, settings, designName); });
}

} // namespace marrowick::designfile
