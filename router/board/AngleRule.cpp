/*
 * Converts angle rules to and from names, display texts and ordinals. Both tables are indexed by
 * ordinal, so their entries must stay in the order of the enum constants.
 */
#include "router/board/AngleRule.h"

#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {
constexpr std::string_view kAngleRuleNames[3] = {"ANY_ANGLE", "DIAGONAL_45", "ORTHOGONAL_90"};
constexpr std::string_view kAngleRuleTexts[3] = {"any angle", "45 degree", "90 degree"};
} // namespace

std::string_view name(AngleRule r) { return kAngleRuleNames[ordinal(r)]; }

std::string_view toString(AngleRule r) { return kAngleRuleTexts[ordinal(r)]; }

AngleRule angleRuleFromName(std::string_view name) {
    for (AngleRule r : angleRuleValues())
        if (kAngleRuleNames[ordinal(r)] == name) return r;
    throw std::invalid_argument("no angle rule named '" + std::string(name) + "'");
}

std::optional<AngleRule> angleRuleFromOrdinal(int ordinal) {
    // Checked before the cast, because 3 would become a rule without a table entry.
    if (ordinal < 0 || ordinal >= 3) return std::nullopt;
    return static_cast<AngleRule>(ordinal);
}

} // namespace marrowick::board
