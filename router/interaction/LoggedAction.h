#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace marrowick::interaction {

// The actions an action log records, in table order. The name written into
// the log is the constant's name in lower case ("undo", "select_at", ...):
// logs written by one version are replayed by the next, so names are never
// changed, only added.
enum class LoggedAction {
    UNDO,
    REDO,
    SNAPSHOT,
    SEARCH_TREE_FLAG,
    DRAG_COMPONENTS_OPTION,
    SELECT_LAYER,
    MANUAL_TRACE_CLASS,
    MANUAL_TRACE_WIDTH,
    MANUAL_RULES,
    INSERT_TUNING_VALUE,
    TIGHTEN_RADIUS_VALUE,
    PUSH_OPTION,
    SNAP_ANGLE,
    SELECTABLE_TYPE,
    SELECT_ALL_LAYERS,
    POINT_ROUTING_OPTION,
    RULE_PAIR,
    COPPER_AREAS_IGNORED,
    SELECT_AT,
    TOGGLE_SELECTION,
    REGION_SELECT,
    SELECT_CONNECTED,
    SELECT_CONNECTIONS,
    SELECT_COMPONENTS,
    SELECT_NET_ITEMS,
    ASSIGN_CLEARANCE_CLASS,
    ASSIGN_NEW_NET,
    CENTROID_COMMAND,
    FIX_SELECTION,
    UNFIX_SELECTION,
    DELETE_SELECTION,
    TRACE_CUT_REGION,
    OPTIMIZE_SELECTION,
    AUTOROUTE_SELECTION,
    FANOUT_SELECTION,
    COMPLETE,
    CANCEL,
    TILE_INPUT,
    CIRCLE_INPUT,
    POLYGON_INPUT,
    HOLE_INPUT,
    ROUTE_START,
    CHANGE_LAYER,
    DRAG_ITEM,
    DRAG_TRACE,
    COPY_START,
    MOVE_START,
    ROTATE,
    ROTATE_BY_ANGLE,
    CHANGE_SIDE,
    WHEEL_ZOOM_OPTION,
    CENTER_VIEW,
    ZOOM_REGION,
};

constexpr int LOGGED_ACTION_COUNT = 53;

// The name in the log.
std::string_view logName(LoggedAction action);
// The action of a log name; none for an unknown name.
std::optional<LoggedAction> loggedActionFromName(std::string_view name);
// COMPLETE and CANCEL end the records of a state.
constexpr bool isStateEnd(LoggedAction action) {
    return action == LoggedAction::COMPLETE || action == LoggedAction::CANCEL;
}
// The actions that open a state and are followed by its points.
bool opensState(LoggedAction action);

} // namespace marrowick::interaction
