/*
 * Converts connection scopes to their names and back through one table.
 */
#include "router/board/ConnectionScope.h"

namespace marrowick::board {

namespace {
// Indexed by ordinal, so the order must follow the enumerators: STOP_AT_VIAS is 2, the last entry.
constexpr std::string_view kConnectionScopeNames[3] = {"THROUGH_VIAS", "STOP_AT_FANOUT_VIAS", "STOP_AT_VIAS"};
} // namespace

std::string_view name(ConnectionScope scope) { return kConnectionScopeNames[ordinal(scope)]; }

// The match is exact: through_vias in lower case finds nothing.
std::optional<ConnectionScope> connectionScopeFromName(std::string_view name) {
    for (ConnectionScope scope : connectionScopeValues())
        if (kConnectionScopeNames[ordinal(scope)] == name) return scope;
    return std::nullopt;
}

} // namespace marrowick::board
