/*
 * Converts lock levels to constant names and back from names or ordinals, with an empty optional
 * for unknown input.
 */
#include "router/board/LockLevel.h"

namespace marrowick::board {

namespace {
constexpr std::string_view kLockLevelNames[4] = {"NOT_LOCKED", "PUSH_LOCKED", "USER_LOCKED", "SYSTEM_LOCKED"};
} // namespace

std::string_view name(LockLevel level) { return kLockLevelNames[ordinal(level)]; }

std::optional<LockLevel> lockLevelFromName(std::string_view name) {
    for (LockLevel level : lockLevelValues())
        if (kLockLevelNames[ordinal(level)] == name) return level;
    return std::nullopt;
}

std::optional<LockLevel> lockLevelFromOrdinal(int ordinal) {
    // Checked before the cast, since 3 is the last constant; a further level must raise this
    // bound.
    if (ordinal < 0 || ordinal > 3) return std::nullopt;
    return static_cast<LockLevel>(ordinal);
}

} // namespace marrowick::board
