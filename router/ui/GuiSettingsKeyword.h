#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace marrowick::ui {

// The keywords of the interface settings file, the two brackets included, in
// ordinal order. Reader and writer share the texts of name(): a keyword is
// written as its text and every word of that text reads back as the keyword.
// SPARE_1 to SPARE_3 are recognised but expected nowhere. PLACEMENT_KEEPOUTS
// names the selection filter kind that has no colour entry; the board outline
// kind reads as BOARD_OUTLINE, so that every selection filter reads back.
enum class GuiSettingsKeyword : std::uint8_t {
    ALL_LAYERS,
    NET_CLASS_ASSIGNMENT_WINDOW,
    OTHER_LAYERS_FACTOR,
    BACKGROUND,
    BOARD_WINDOW,
    BOUNDS,
    SEARCH_TREE_FLAG,
    CLEARANCE_TABLE_WINDOW,
    CLOSE_SCOPE,
    COLOR_WINDOW,
    COLOURS,
    COMPONENT_FRONT,
    COMPONENT_BACK,
    COMPONENT_GRID,
    COMPONENTS_WINDOW,
    COPPER_AREAS,
    CURRENT_LAYER,
    CURRENT_LAYER_ONLY,
    SNAPSHOT_ATTRIBUTES,
    VIEW_OPTIONS_WINDOW,
    VIEW_PART,
    DRAG_COMPONENTS_OPTION,
    FOLLOW_ROUTE,
    VIA_TYPE_WINDOW,
    NET_CLASS_WINDOW,
    LOCKED,
    FIXED_TRACES,
    FIXED_VIAS,
    SPARE_1,
    SETTINGS_FILE,
    HIGHLIGHT,
    HIGHLIGHT_OBSTACLE,
    COPPER_AREAS_IGNORED_ENTRY,
    INCOMPLETE_CONNECTIONS,
    OPEN_CONNECTIONS_WINDOW,
    INTERACTION_MODE,
    KEEPOUTS,
    LAYER_VISIBILITY,
    ROUTE_MARKERS,
    ROUTE_DETAIL_WINDOW,
    MANUAL_RULE_VALUES,
    ADDITIONAL_SETTINGS_WINDOW,
    NETS_WINDOW,
    SPARE_2,
    SPARE_3,
    HIDDEN,
    COLOUR_TABLES,
    OBJECT_VISIBILITY,
    OPEN_SCOPE,
    OFF,
    ON,
    BOARD_OUTLINE,
    PARAMETERS,
    PACKAGES_WINDOW,
    PADSTACKS_WINDOW,
    PINS,
    INSERT_TUNING,
    TIGHTEN_RADIUS,
    PUSH_SETTING,
    MANUAL_RULE_WINDOW,
    POINT_ROUTING,
    MANUAL_ROUTE_SETTINGS_WINDOW,
    MANUAL_RULES,
    SELECTION_SETTINGS_WINDOW,
    SELECTION_FILTER,
    PICK_ON_ALL_LAYERS,
    SNAPSHOT_WINDOW,
    PUSH_ENABLED,
    POINT_ROUTE,
    TRACES,
    UNLOCKED,
    VIA_KEEPOUTS,
    VISIBLE,
    VIA_WINDOW,
    MOVE_TO_PIN_CENTRE_FIRST,
    VIAS,
    VIOLATIONS,
    CLEARANCE_BREACHES_WINDOW,
    WINDOWS,
    PLACEMENT_KEEPOUTS,
};

inline constexpr int GUI_SETTINGS_KEYWORD_COUNT = 80;

constexpr int ordinal(GuiSettingsKeyword keyword) { return static_cast<int>(keyword); }

// The text of the keyword in the file: "(" and ")" for the brackets, the
// constant's name for every other keyword.
std::string_view name(GuiSettingsKeyword keyword);
// The keyword whose text this is; none for any other text.
std::optional<GuiSettingsKeyword> guiSettingsKeywordOf(std::string_view text);
// Every keyword in ordinal order.
const std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT>& guiSettingsKeywordValues();

} // namespace marrowick::ui
