/*
 * Supplies the select mode's factory, its status bar hint and its answer to a drag, which hands
 * over to a region selection.
 */
#include "router/interaction/SelectModeState.h"

#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

std::shared_ptr<SelectModeState> SelectModeState::create(BoardController& controller, ActionLogFile* actionLog) {
    return std::shared_ptr<SelectModeState>(new SelectModeState(controller, actionLog));
}

// The dragged point is unused; the region's start is left to startRegionAtMouse, which takes no
// point.
StatePtr SelectModeState::mouseDragged(const geometry::RealPoint&) { return startRegionAtMouse(); }

void SelectModeState::showStatusHint() {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), "select_mode_hint"));
}

} // namespace marrowick::interaction
