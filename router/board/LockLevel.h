#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::board {

// How firmly an item is fixed on the board. Tests compare ordinals: from
// PUSH_LOCKED up the push, drag and tighten code leaves the item where it is;
// from USER_LOCKED up routing does not rip it up and deletion refuses it;
// SYSTEM_LOCKED (the board outline) is never released.
enum class LockLevel : std::uint8_t { NOT_LOCKED, PUSH_LOCKED, USER_LOCKED, SYSTEM_LOCKED };

constexpr int ordinal(LockLevel level) { return static_cast<int>(level); }
constexpr std::array<LockLevel, 4> lockLevelValues() {
    return {LockLevel::NOT_LOCKED, LockLevel::PUSH_LOCKED, LockLevel::USER_LOCKED, LockLevel::SYSTEM_LOCKED};
}
// True when level is at least the threshold.
constexpr bool atLeast(LockLevel level, LockLevel threshold) { return ordinal(level) >= ordinal(threshold); }
// The constant's name ("NOT_LOCKED", ...).
std::string_view name(LockLevel level);
// The constant of that name; none for an unknown name.
std::optional<LockLevel> lockLevelFromName(std::string_view name);
// The constant of that ordinal; none outside 0..3.
std::optional<LockLevel> lockLevelFromOrdinal(int ordinal);

} // namespace marrowick::board
