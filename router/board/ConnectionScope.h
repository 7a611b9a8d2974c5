#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::board {

// How far a walk along a connection (BoardItem::connectedSet) goes past vias.
enum class ConnectionScope : std::uint8_t { THROUGH_VIAS, STOP_AT_FANOUT_VIAS, STOP_AT_VIAS };

constexpr int ordinal(ConnectionScope scope) { return static_cast<int>(scope); }
constexpr std::array<ConnectionScope, 3> connectionScopeValues() {
    return {ConnectionScope::THROUGH_VIAS, ConnectionScope::STOP_AT_FANOUT_VIAS, ConnectionScope::STOP_AT_VIAS};
}
// The constant's name ("THROUGH_VIAS", ...).
std::string_view name(ConnectionScope scope);
// The constant of that name; none for an unknown name.
std::optional<ConnectionScope> connectionScopeFromName(std::string_view name);

} // namespace marrowick::board
