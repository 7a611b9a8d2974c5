/*
 * Translates between the keywords of the settings file and their texts in both directions. One
 * table, indexed by ordinal, holds the texts; name reads it directly, and the reverse lookup
 * searches a copy of the keywords sorted by those same texts. The table must therefore stay in
 * step with the enumeration: an entry out of place would change both writing and reading.
 */
#include "router/ui/GuiSettingsKeyword.h"

#include <algorithm>

namespace marrowick::ui {

namespace {

// In ordinal order.
constexpr std::array<std::string_view, GUI_SETTINGS_KEYWORD_COUNT> KEYWORD_TEXTS = {
    "ALL_LAYERS",
    "NET_CLASS_ASSIGNMENT_WINDOW",
    "OTHER_LAYERS_FACTOR",
    "BACKGROUND",
    "BOARD_WINDOW",
    "BOUNDS",
    "SEARCH_TREE_FLAG",
    "CLEARANCE_TABLE_WINDOW",
    ")",
    "COLOR_WINDOW",
    "COLOURS",
    "COMPONENT_FRONT",
    "COMPONENT_BACK",
    "COMPONENT_GRID",
    "COMPONENTS_WINDOW",
    "COPPER_AREAS",
    "CURRENT_LAYER",
    "CURRENT_LAYER_ONLY",
    "SNAPSHOT_ATTRIBUTES",
    "VIEW_OPTIONS_WINDOW",
    "VIEW_PART",
    "DRAG_COMPONENTS_OPTION",
    "FOLLOW_ROUTE",
    "VIA_TYPE_WINDOW",
    "NET_CLASS_WINDOW",
    "LOCKED",
    "FIXED_TRACES",
    "FIXED_VIAS",
    "SPARE_1",
    "SETTINGS_FILE",
    "HIGHLIGHT",
    "HIGHLIGHT_OBSTACLE",
    "COPPER_AREAS_IGNORED_ENTRY",
    "INCOMPLETE_CONNECTIONS",
    "OPEN_CONNECTIONS_WINDOW",
    "INTERACTION_MODE",
    "KEEPOUTS",
    "LAYER_VISIBILITY",
    "ROUTE_MARKERS",
    "ROUTE_DETAIL_WINDOW",
    "MANUAL_RULE_VALUES",
    "ADDITIONAL_SETTINGS_WINDOW",
    "NETS_WINDOW",
    "SPARE_2",
    "SPARE_3",
    "HIDDEN",
    "COLOUR_TABLES",
    "OBJECT_VISIBILITY",
    "(",
    "OFF",
    "ON",
    "BOARD_OUTLINE",
    "PARAMETERS",
    "PACKAGES_WINDOW",
    "PADSTACKS_WINDOW",
    "PINS",
    "INSERT_TUNING",
    "TIGHTEN_RADIUS",
    "PUSH_SETTING",
    "MANUAL_RULE_WINDOW",
    "POINT_ROUTING",
    "MANUAL_ROUTE_SETTINGS_WINDOW",
    "MANUAL_RULES",
    "SELECTION_SETTINGS_WINDOW",
    "SELECTION_FILTER",
    "PICK_ON_ALL_LAYERS",
    "SNAPSHOT_WINDOW",
    "PUSH_ENABLED",
    "POINT_ROUTE",
    "TRACES",
    "UNLOCKED",
    "VIA_KEEPOUTS",
    "VISIBLE",
    "VIA_WINDOW",
    "MOVE_TO_PIN_CENTRE_FIRST",
    "VIAS",
    "VIOLATIONS",
    "CLEARANCE_BREACHES_WINDOW",
    "WINDOWS",
    "PLACEMENT_KEEPOUTS",
};

// The cast is valid for each index because the enumerators start at 0 and run without gaps up to
// the count.
constexpr std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT> makeValues() {
    std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT> values{};
    for (int i = 0; i < GUI_SETTINGS_KEYWORD_COUNT; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<GuiSettingsKeyword>(i);
    return values;
}

constexpr std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT> KEYWORD_VALUES = makeValues();

// The keywords sorted by text, for the scanner's lookups.
struct SortedKeywords {
    // Starts in ordinal order and is sorted once by the constructor. The comparison goes through
    // name, as the search does; both must use the same order for the binary search to work.
    std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT> byText = KEYWORD_VALUES;
    SortedKeywords() {
        std::sort(byText.begin(), byText.end(),
                  [](GuiSettingsKeyword a, GuiSettingsKeyword b) { return name(a) < name(b); });
    }
};

} // namespace

// The bounds check of at throws std::out_of_range for a value cast from outside the enumeration.
// Ordinal 8, for example, gives the closing bracket.
std::string_view name(GuiSettingsKeyword keyword) { return KEYWORD_TEXTS.at(static_cast<std::size_t>(keyword)); }

std::optional<GuiSettingsKeyword> guiSettingsKeywordOf(std::string_view text) {
    // Built on the first call and kept for the rest of the run.
    static const SortedKeywords sorted;
    const auto it = std::lower_bound(sorted.byText.begin(), sorted.byText.end(), text,
                                     [](GuiSettingsKeyword k, std::string_view t) { return name(k) < t; });
    // The search yields the first keyword that is not less than the text, so equality still has to
    // be tested. BOARD lands on BOARD_OUTLINE and gives none; a text after WINDOWS, the last in
    // the order, reaches the end. Case matters.
    if (it == sorted.byText.end() || name(*it) != text) return std::nullopt;
    return *it;
}

const std::array<GuiSettingsKeyword, GUI_SETTINGS_KEYWORD_COUNT>& guiSettingsKeywordValues() {
    return KEYWORD_VALUES;
}

} // namespace marrowick::ui
