/*
 * Converts item kinds to their names and back through one table; the reverse lookup scans it and
 * needs an exact match.
 */
#include "router/board/ItemKind.h"

namespace marrowick::board {

namespace {
// Must keep the order of the enum, since the ordinal is the index.
constexpr std::string_view kItemKindNames[ITEM_KIND_COUNT] = {
    "TRACES",       "VIAS",          "PINS",   "COPPER_AREAS", "KEEPOUTS", "VIA_KEEPOUTS",
    "PLACEMENT_KEEPOUTS", "BOARD_OUTLINE", "LOCKED", "UNLOCKED",
};
} // namespace

std::string_view name(ItemKind kind) { return kItemKindNames[ordinal(kind)]; }

std::optional<ItemKind> itemKindFromName(std::string_view name) {
    for (ItemKind kind : itemKindValues())
        if (kItemKindNames[ordinal(kind)] == name) return kind;
    return std::nullopt;
}

} // namespace marrowick::board
