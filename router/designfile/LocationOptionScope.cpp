/*
 * Reads and writes a scope of placement options whose one meaningful entry is a flag. Reading
 * walks the entries of the scope, decodes a flag entry with readFlag and skips other entries. The
 * result goes into the shared records only after the scope has ended properly. Writing prints the
 * same flag entry straight from a bool.
 */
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
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (!token.is(KeywordId::PLACEMENT_FLAG_KEYWORD)) return ScopeReaderKeyword::skipEntry(tokens, token);
        // Assigned, not combined: with several flag entries in one scope the last one decides.
        flag = readFlag(tokens);
        return EntryStep::NEXT;
    });
    // This check comes before the records are touched, so a scope that fails to end properly
    // leaves them as they were.
    if (!ScopeReaderKeyword::finishWalk(end, keyword, context)) return false;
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
    // Both states are written out as a value keyword, so a false flag also produces a complete
    // entry.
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
    // Another value followed by a closing bracket counts as false without a message.
    return value.is(KeywordId::PLACEMENT_FLAG_VALUE_KEYWORD);
}

} // namespace marrowick::designfile
