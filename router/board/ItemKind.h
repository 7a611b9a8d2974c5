#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::board {

// The kinds of items a selection filter can pick, in ordinal order. The first
// eight name what an item is, the last two how firmly it is locked: an item
// is picked only when both its kind and its lock state are set.
enum class ItemKind : std::uint8_t {
    TRACES,
    VIAS,
    PINS,
    COPPER_AREAS,
    KEEPOUTS,
    VIA_KEEPOUTS,
    PLACEMENT_KEEPOUTS,
    BOARD_OUTLINE,
    LOCKED,
    UNLOCKED,
};

constexpr int ITEM_KIND_COUNT = 10;

constexpr int ordinal(ItemKind kind) { return static_cast<int>(kind); }
constexpr std::array<ItemKind, ITEM_KIND_COUNT> itemKindValues() {
    return {ItemKind::TRACES,       ItemKind::VIAS,         ItemKind::PINS,
            ItemKind::COPPER_AREAS, ItemKind::KEEPOUTS,     ItemKind::VIA_KEEPOUTS,
            ItemKind::PLACEMENT_KEEPOUTS, ItemKind::BOARD_OUTLINE, ItemKind::LOCKED,
            ItemKind::UNLOCKED};
}
// The constant's name ("TRACES", ...): also the key of its display text.
std::string_view name(ItemKind kind);
// The constant of that name; none for an unknown name.
std::optional<ItemKind> itemKindFromName(std::string_view name);

} // namespace marrowick::board
