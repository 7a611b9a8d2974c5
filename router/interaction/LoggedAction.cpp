/*
 * Translates between logged actions and their names in the log, and tells which actions open a
 * state. Both directions use one table indexed by the enumerator's value, so the table and the
 * enum must keep the same order.
 */
#include "router/interaction/LoggedAction.h"

namespace marrowick::interaction {

namespace {

// The name at position i belongs to the enumerator of value i: SELECT_LAYER has value 5 and
// "select_layer" stands at index 5. A new action needs its name at the same position here.
constexpr std::array<std::string_view, LOGGED_ACTION_COUNT> NAMES = {
    "undo",
    "redo",
    "snapshot",
    "search_tree_flag",
    "drag_components_option",
    "select_layer",
    "manual_trace_class",
    "manual_trace_width",
    "manual_rules",
    "insert_tuning_value",
    "tighten_radius_value",
    "push_option",
    "snap_angle",
    "selectable_type",
    "select_all_layers",
    "point_routing_option",
    "rule_pair",
    "copper_areas_ignored",
    "select_at",
    "toggle_selection",
    "region_select",
    "select_connected",
    "select_connections",
    "select_components",
    "select_net_items",
    "assign_clearance_class",
    "assign_new_net",
    "centroid_command",
    "fix_selection",
    "unfix_selection",
    "delete_selection",
    "trace_cut_region",
    "optimize_selection",
    "autoroute_selection",
    "fanout_selection",
    "complete",
    "cancel",
    "tile_input",
    "circle_input",
    "polygon_input",
    "hole_input",
    "route_start",
    "change_layer",
    "drag_item",
    "drag_trace",
    "copy_start",
    "move_start",
    "rotate",
    "rotate_by_angle",
    "change_side",
    "wheel_zoom_option",
    "center_view",
    "zoom_region",
};

// Ties the count, and with it the table size, to the last enumerator; the order of the names is
// not checked.
static_assert(static_cast<int>(LoggedAction::ZOOM_REGION) == LOGGED_ACTION_COUNT - 1);

} // namespace

std::string_view logName(LoggedAction action) { return NAMES[static_cast<std::size_t>(action)]; }

// The match is exact, including case.
std::optional<LoggedAction> loggedActionFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<LoggedAction>(i);
    return std::nullopt;
}

// A new action that opens a state has to be listed here, since the default is false.
bool opensState(LoggedAction action) {
    switch (action) {
    case LoggedAction::TILE_INPUT:
    case LoggedAction::CIRCLE_INPUT:
    case LoggedAction::POLYGON_INPUT:
    case LoggedAction::HOLE_INPUT:
    case LoggedAction::ROUTE_START:
    case LoggedAction::DRAG_ITEM:
    case LoggedAction::DRAG_TRACE:
    case LoggedAction::COPY_START:
    case LoggedAction::MOVE_START:
        return true;
    default:
        return false;
    }
}

} // namespace marrowick::interaction
