/*
 * Gives the enumerators of the three drawing enums their constant names and lists their values. A
 * name lookup uses the enumerator's ordinal as an index into a constant table, and a value list
 * comes from casting 0 to N - 1 back to the enum. Both rely on enumerators that count up from 0
 * without gaps, and on name tables that keep the order of the enum declarations.
 */
#include "router/board/output/DrawingKinds.h"

namespace marrowick::board {

namespace {

// The count constant fixes the array size, so a surplus name does not compile, but a forgotten one
// compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, OBJECT_KIND_COUNT> OBJECT_KIND_NAMES{
    "TRACES",      "VIAS",          "PINS",      "COPPER_AREAS",           "KEEPOUTS",     "VIA_KEEPOUTS",
    "PLACEMENT_KEEPOUTS", "COMPONENT_OUTLINES", "HIGHLIGHT", "INCOMPLETE_CONNECTIONS", "ROUTE_MARKERS"};

constexpr std::array<std::string_view, ITEM_COLOR_COLUMN_COUNT> COLUMN_NAMES{
    "LAYER_NAME",   "TRACES",   "FIXED_TRACES", "VIAS",         "FIXED_VIAS",
    "PINS",         "COPPER_AREAS", "KEEPOUTS", "VIA_KEEPOUTS", "PLACEMENT_KEEPOUTS"};

constexpr std::array<std::string_view, OTHER_COLOR_KIND_COUNT> OTHER_NAMES{
    "BACKGROUND",    "HIGHLIGHT",               "INCOMPLETE_CONNECTIONS",   "VIOLATIONS",
    "BOARD_OUTLINE", "COMPONENT_OUTLINES_BACK", "COMPONENT_OUTLINES_FRONT", "ROUTE_MARKERS"};

template <class E, std::size_t N>
std::array<E, N> valuesOf() {
    std::array<E, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = static_cast<E>(i);
    return values;
}

} // namespace

std::string_view name(ObjectKind kind) { return OBJECT_KIND_NAMES[static_cast<std::size_t>(ordinal(kind))]; }
std::string_view name(ItemColorColumn column) { return COLUMN_NAMES[static_cast<std::size_t>(ordinal(column))]; }
std::string_view name(OtherColorKind kind) { return OTHER_NAMES[static_cast<std::size_t>(ordinal(kind))]; }

std::array<ObjectKind, OBJECT_KIND_COUNT> objectKindValues() { return valuesOf<ObjectKind, OBJECT_KIND_COUNT>(); }
std::array<ItemColorColumn, ITEM_COLOR_COLUMN_COUNT> itemColorColumnValues() {
    return valuesOf<ItemColorColumn, ITEM_COLOR_COLUMN_COUNT>();
}
std::array<OtherColorKind, OTHER_COLOR_KIND_COUNT> otherColorKindValues() {
    return valuesOf<OtherColorKind, OTHER_COLOR_KIND_COUNT>();
}

} // namespace marrowick::board
