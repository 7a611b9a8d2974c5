#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::board {

// Whether a pad shape fits where it is to be placed, when other nets' traces
// and vias may be pushed aside. The order is part of the meaning: callers
// compare ordinals.
enum class InsertCheckResult : std::uint8_t {
    FREE,       // it fits
    ON_OWN_PIN, // it fits, overlapping a pin of its own net (a via may attach there)
    BLOCKED,    // it does not fit
};

constexpr int ordinal(InsertCheckResult r) { return static_cast<int>(r); }
constexpr std::array<InsertCheckResult, 3> insertCheckResultValues() {
    return {InsertCheckResult::FREE, InsertCheckResult::ON_OWN_PIN, InsertCheckResult::BLOCKED};
}
// The constant's name ("FREE", "ON_OWN_PIN", "BLOCKED").
std::string_view name(InsertCheckResult r);
// The constant of that name; none for an unknown name.
std::optional<InsertCheckResult> insertCheckResultFromName(std::string_view name);

} // namespace marrowick::board
