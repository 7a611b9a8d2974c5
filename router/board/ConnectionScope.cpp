#include "router/board/ConnectionScope.h"

namespace marrowick::board {

namespace {
constexpr std::string_view kNames[3] = {"THROUGH_VIAS", "STOP_AT_FANOUT_VIAS", "STOP_AT_VIAS"};
} // namespace

std::string_view name(ConnectionScope scope) { return kNames[ordinal(scope)]; }

std::optional<ConnectionScope> connectionScopeFromName(std::string_view name) {
    for (ConnectionScope scope : connectionScopeValues())
        if (kNames[ordinal(scope)] == name) return scope;
    return std::nullopt;
}

} // namespace marrowick::board
