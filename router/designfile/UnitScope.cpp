/*
 * Reads the unit name, the integer and the closing bracket in that order, and stores unit and
 * resolution only after all three are accepted, so a failed entry leaves both records as they
 * were.
 */
#include "router/designfile/UnitScope.h"

#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

#include <algorithm>
#include <cctype>

namespace marrowick::designfile {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is defined only for unsigned char values and EOF, so a negative char
               // must be cast first.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<board::LengthUnit> unitNamed(std::string_view text) {
    for (board::LengthUnit unit : board::lengthUnitValues()) {
        if (equalIgnoringCase(text, board::nameText(unit))) return unit;
    }
    return std::nullopt;
}

// Passes on the offending token because it has already left the source and may itself be a
// bracket. The result is always false, so callers can return it directly.
bool fail(ReadContext& context, const Token& token, const std::string& expected) {
    context.report(expected + " expected in the resolution entry, found " + token.describe());
    ScopeReaderKeyword::skipRestOfEntry(context.tokens, token);
    return false;
}

} // namespace

bool UnitScope::readScope(const Keyword&, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    const Token name = tokens.nextToken();
    if (!name.isName()) return fail(context, name, "length unit (mil, inch, mm or um)");
    const std::optional<board::LengthUnit> unit = unitNamed(name.nameView());
    if (!unit) {
        context.report("unknown length unit '" + name.nameString() +
                       "' in the resolution entry: mil, inch, mm or um expected");
        // The token just read is a name, not a bracket, so the skip starts inside the entry.
        ScopeReaderKeyword::skipScope(tokens);
        return false;
    }
    const Token resolution = tokens.nextToken();
    if (!resolution.isInteger()) return fail(context, resolution, "resolution (an integer)");
    const Token close = tokens.nextToken();
    if (!close.isClose()) return fail(context, close, "closing bracket after the resolution");
    context.records.unit = *unit;
    context.records.resolution = resolution.integerValue();
    return true;
}

} // namespace marrowick::designfile
