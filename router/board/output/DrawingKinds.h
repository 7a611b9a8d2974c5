#pragma once

#include <array>
#include <string_view>

namespace marrowick::board {

// The object kinds that have a visibility factor, in ordinal order.
enum class ObjectKind {
    TRACES,
    VIAS,
    PINS,
    COPPER_AREAS,
    KEEPOUTS,
    VIA_KEEPOUTS,
    PLACEMENT_KEEPOUTS,
    COMPONENT_OUTLINES,
    HIGHLIGHT,
    INCOMPLETE_CONNECTIONS,
    ROUTE_MARKERS,
};

// The columns of the per-layer colour table, in ordinal order; column 0 holds
// the layer names.
enum class ItemColorColumn {
    LAYER_NAME,
    TRACES,
    FIXED_TRACES,
    VIAS,
    FIXED_VIAS,
    PINS,
    COPPER_AREAS,
    KEEPOUTS,
    VIA_KEEPOUTS,
    PLACEMENT_KEEPOUTS,
};

// The further colours, in ordinal order.
enum class OtherColorKind {
    BACKGROUND,
    HIGHLIGHT,
    INCOMPLETE_CONNECTIONS,
    VIOLATIONS,
    BOARD_OUTLINE,
    COMPONENT_OUTLINES_BACK,
    COMPONENT_OUTLINES_FRONT,
    ROUTE_MARKERS,
};

constexpr int ordinal(ObjectKind kind) { return static_cast<int>(kind); }
constexpr int ordinal(ItemColorColumn column) { return static_cast<int>(column); }
constexpr int ordinal(OtherColorKind kind) { return static_cast<int>(kind); }

constexpr int OBJECT_KIND_COUNT = 11;
constexpr int ITEM_COLOR_COLUMN_COUNT = 10;
constexpr int OTHER_COLOR_KIND_COUNT = 8;

// The constant names ("TRACES", ...): the keys of the display texts.
std::string_view name(ObjectKind kind);
std::string_view name(ItemColorColumn column);
std::string_view name(OtherColorKind kind);

std::array<ObjectKind, OBJECT_KIND_COUNT> objectKindValues();
std::array<ItemColorColumn, ITEM_COLOR_COLUMN_COUNT> itemColorColumnValues();
std::array<OtherColorKind, OTHER_COLOR_KIND_COUNT> otherColorKindValues();

} // namespace marrowick::board
