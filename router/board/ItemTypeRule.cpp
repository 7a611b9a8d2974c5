/*
 * Translates item type rules to constant names and display texts, and names back to rules, through
 * two arrays indexed by ordinal.
 */
#include "router/board/ItemTypeRule.h"

#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {
// Both arrays follow the enum's order; a new constant needs an entry at the same position in each.
constexpr std::string_view kItemTypeRuleNames[6] = {"NONE", "TRACE", "VIA", "THROUGH_PIN", "SURFACE_PIN", "AREA"};
constexpr std::string_view kItemTypeRuleTexts[6] = {"none", "trace", "via", "through pin", "surface pin", "area"};
} // namespace

std::string_view name(ItemTypeRule r) { return kItemTypeRuleNames[ordinal(r)]; }

std::string_view toString(ItemTypeRule r) { return kItemTypeRuleTexts[ordinal(r)]; }

ItemTypeRule itemTypeRuleFromName(std::string_view name) {
    for (ItemTypeRule r : itemTypeRuleValues())
        if (kItemTypeRuleNames[ordinal(r)] == name) return r;
    throw std::invalid_argument("no item type rule named '" + std::string(name) + "'");
}

} // namespace marrowick::board
