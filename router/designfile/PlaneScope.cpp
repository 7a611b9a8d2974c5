/*
 * Reads one plane entry, net name first and then area, into a plane record; without a name it
 * skips the rest of the entry and fails.
 */
#include "router/designfile/PlaneScope.h"

#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/FileShape.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

bool PlaneScope::readScope(const Keyword&, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    // Set before the token is fetched, since it governs how that next token is scanned.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token net = tokens.nextToken();
    if (!net.isName()) {
        context.report("net name expected in a plane, found " + net.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, net);
        return false;
    }
    std::string netName = net.nameString();
    const bool suppressHoles = BoardSetupScope::suppressesPlaneHoles(context.records.formatOptions.hostProgram);
    if (std::optional<NamedShape> area = FileShape::readAreaShape(suppressHoles, context.layerTable(), tokens)) {
        context.records.planes.push_back({std::move(*area), std::move(netName)});
    }
    // True even when no area was read; only a missing net name fails.
    return true;
}

} // namespace marrowick::designfile
