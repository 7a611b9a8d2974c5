/*
 * Ties each secondary window to its help id by position in a table, and gathers those ids with the
 * start page's and the interaction states' into one list. The ids come without HELP_KEY_PREFIX,
 * which must be put in front before a page is looked up.
 */
#include "router/ui/HelpTopics.h"

#include "router/interaction/DragModeState.h"
#include "router/interaction/FollowRouteState.h"
#include "router/interaction/InteractionState.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/PointRouteState.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/interaction/SelectedItemsState.h"

#include <array>

namespace marrowick::ui {

namespace {

// The order must follow indexOf: an entry in the wrong place opens another window's page without
// any error. Too many entries do not compile, but too few leave empty ids at the end.
constexpr std::array<std::string_view, SECONDARY_WINDOW_COUNT> WINDOW_HELP_IDS = {
    "colour_window",
    "object_visibility_window",
    "layer_visibility_window",
    "view_options_window",
    "snapshot_window",
    "manual_route_settings_window",
    "selection_settings_window",
    "clearance_table_window",
    "padstacks_window",
    "packages_window",
    "components_window",
    "open_connections_window",
    "clearance_breaches_window",
    "nets_window",
    "via_window",
    "via_type_window",
    "net_class_window",
    "net_class_assignment_window",
    "net_length_breaches_window",
    "about_window",
    "additional_settings_window",
    "unconnected_routes_window",
    "route_stubs_window",
    "routing_job_settings_window",
};

} // namespace

// The index is not range-checked; it must lie below SECONDARY_WINDOW_COUNT.
std::string_view secondaryWindowHelpId(SecondaryWindowIndex index) {
    return WINDOW_HELP_IDS[static_cast<std::size_t>(indexOf(index))];
}

// Nine fixed ids, then one per secondary window in table order. New windows come in through the
// table, but a new interaction state has to be added here by hand.
std::vector<std::string_view> helpIdsInUse() {
    std::vector<std::string_view> ids = {
        HELP_START_ID,
        interaction::InteractionState::BOARD_HELP_ID,
        interaction::SelectModeState::HELP_ID,
        interaction::RouteModeState::HELP_ID,
        interaction::DragModeState::HELP_ID,
        interaction::SelectedItemsState::HELP_ID,
        interaction::PointRouteState::HELP_ID,
        interaction::FollowRouteState::HELP_ID,
        interaction::MoveItemsState::HELP_ID,
    };
    ids.insert(ids.end(), WINDOW_HELP_IDS.begin(), WINDOW_HELP_IDS.end());
    return ids;
}

} // namespace marrowick::ui
