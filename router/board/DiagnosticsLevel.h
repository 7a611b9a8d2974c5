#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::board {

// How much a board and the algorithms working on it check themselves and
// report. Every test compares ordinals: QUIET prints nothing, BASIC and up run
// the self-checks, WARNINGS adds the failure lines, VERBOSE the finest ones.
enum class DiagnosticsLevel : std::uint8_t { QUIET, BASIC, WARNINGS, VERBOSE };

constexpr int ordinal(DiagnosticsLevel l) { return static_cast<int>(l); }
constexpr std::array<DiagnosticsLevel, 4> diagnosticsLevelValues() {
    return {DiagnosticsLevel::QUIET, DiagnosticsLevel::BASIC, DiagnosticsLevel::WARNINGS, DiagnosticsLevel::VERBOSE};
}
// True when level is at least the threshold.
constexpr bool atLeast(DiagnosticsLevel level, DiagnosticsLevel threshold) {
    return ordinal(level) >= ordinal(threshold);
}
// The constant's name ("QUIET", ...); the names a start option offers.
std::string_view name(DiagnosticsLevel l);
// Lookup by name; an unknown name is an invalid-argument error.
DiagnosticsLevel diagnosticsLevelFromName(std::string_view name);

} // namespace marrowick::board
