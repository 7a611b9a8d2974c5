/*
 * Converts diagnostics levels to text and back through one table indexed by ordinal, so the table
 * must keep the enum's order; the reverse lookup compares exactly, so "basic" does not find BASIC.
 */
#include "router/board/DiagnosticsLevel.h"

#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {
constexpr std::string_view kDiagnosticsLevelNames[4] = {"QUIET", "BASIC", "WARNINGS", "VERBOSE"};
} // namespace

std::string_view name(DiagnosticsLevel l) { return kDiagnosticsLevelNames[ordinal(l)]; }

DiagnosticsLevel diagnosticsLevelFromName(std::string_view name) {
    for (DiagnosticsLevel l : diagnosticsLevelValues())
        if (kDiagnosticsLevelNames[ordinal(l)] == name) return l;
    throw std::invalid_argument("no diagnostics level named '" + std::string(name) + "'");
}

} // namespace marrowick::board
