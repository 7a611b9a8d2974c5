/*
 * Starts an interactive route at the clicked point and shows the mode's hint. The route is made by
 * the controller's subtask states and gets this mode as the state to return to.
 */
#include "router/interaction/RouteModeState.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

std::shared_ptr<RouteModeState> RouteModeState::create(BoardController& controller, ActionLogFile* actionLog) {
    return std::shared_ptr<RouteModeState>(new RouteModeState(controller, actionLog));
}

StatePtr RouteModeState::mouseClicked(const geometry::RealPoint& point) {
    StatePtr route = controller().subtaskStates().manualRoute(point, self(), controller(), actionLog());
    // When no route can be started there, the factory gives null and the mode simply stays
    // current.
    return route ? route : self();
}

void RouteModeState::showStatusHint() {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), "route_mode_hint"));
}

} // namespace marrowick::interaction
