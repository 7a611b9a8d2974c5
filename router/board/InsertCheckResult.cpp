/*
 * Converts insert check results to their names and back through one table.
 */
#include "router/board/InsertCheckResult.h"

namespace marrowick::board {

namespace {
// Indexed by ordinal, so its order must match the enum's.
constexpr std::string_view kInsertCheckResultNames[3] = {"FREE", "ON_OWN_PIN", "BLOCKED"};
} // namespace

std::string_view name(InsertCheckResult r) { return kInsertCheckResultNames[ordinal(r)]; }

// The comparison is exact, including case.
std::optional<InsertCheckResult> insertCheckResultFromName(std::string_view name) {
    for (InsertCheckResult r : insertCheckResultValues())
        if (kInsertCheckResultNames[ordinal(r)] == name) return r;
    return std::nullopt;
}

} // namespace marrowick::board
