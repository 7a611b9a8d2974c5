#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::routing {

// Whether a via pad fits at a place: it fits; it fits but overlaps a pin of
// its own net (allowed, the via may attach to the pin); it does not fit.
enum class InsertCheckResult : std::uint8_t { FREE, ON_OWN_PIN, BLOCKED };

constexpr int ordinal(InsertCheckResult r) { return static_cast<int>(r); }
constexpr std::array<InsertCheckResult, 3> insertCheckResultValues() {
    return {InsertCheckResult::FREE, InsertCheckResult::ON_OWN_PIN, InsertCheckResult::BLOCKED};
}
constexpr std::string_view name(InsertCheckResult r) {
    switch (r) {
    case InsertCheckResult::FREE: return "FREE";
    case InsertCheckResult::ON_OWN_PIN: return "ON_OWN_PIN";
    case InsertCheckResult::BLOCKED: return "BLOCKED";
    }
    return "BLOCKED";
}

} // namespace marrowick::routing
