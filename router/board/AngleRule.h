#pragma once

#include "router/geometry/IntegerVector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::board {

// The directions traces may take. The ordinal is stored with a saved board and
// chooses the search tree and tightener variants.
enum class AngleRule : std::uint8_t { ANY_ANGLE, DIAGONAL_45, ORTHOGONAL_90 };

constexpr int ordinal(AngleRule r) { return static_cast<int>(r); }
constexpr std::array<AngleRule, 3> angleRuleValues() {
    return {AngleRule::ANY_ANGLE, AngleRule::DIAGONAL_45, AngleRule::ORTHOGONAL_90};
}
// The constant's name ("ANY_ANGLE", ...).
std::string_view name(AngleRule r);
// The display text ("any angle", "45 degree", "90 degree").
std::string_view toString(AngleRule r);
// Lookup by constant name; an unknown name is an invalid-argument error.
AngleRule angleRuleFromName(std::string_view name);
// The constant with that ordinal, none outside 0..2 (a saved board's value).
std::optional<AngleRule> angleRuleFromOrdinal(int ordinal);
// Whether a straight piece in the direction of v keeps to the rule.
constexpr bool allowsDirection(AngleRule rule, const geometry::IntegerVector& v) {
    if (rule == AngleRule::ORTHOGONAL_90) return v.isOrthogonal();
    if (rule == AngleRule::DIAGONAL_45) return v.isOctilinear();
    return true;
}

} // namespace marrowick::board
