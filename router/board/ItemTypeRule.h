#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::board {

// The item kinds that may have a clearance class of their own in a net class.
enum class ItemTypeRule : std::uint8_t { NONE, TRACE, VIA, THROUGH_PIN, SURFACE_PIN, AREA };

constexpr int ordinal(ItemTypeRule r) { return static_cast<int>(r); }
constexpr std::array<ItemTypeRule, 6> itemTypeRuleValues() {
    return {ItemTypeRule::NONE,        ItemTypeRule::TRACE,       ItemTypeRule::VIA,
            ItemTypeRule::THROUGH_PIN, ItemTypeRule::SURFACE_PIN, ItemTypeRule::AREA};
}
// The constant's name ("NONE", "TRACE", ...).
std::string_view name(ItemTypeRule r);
// The display text ("none", "trace", ...).
std::string_view toString(ItemTypeRule r);
// Lookup by constant name; an unknown name is an invalid-argument error.
ItemTypeRule itemTypeRuleFromName(std::string_view name);

} // namespace marrowick::board
