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

StatePtr SelectModeState::mouseDragged(const geometry::RealPoint&) {
    BoardController& c = controller();
    c.showCurrentLayer();
    const geometry::RealPoint corner = c.getMousePosition();
    StatePtr region = c.subtaskStates().regionSelect(corner, self(), c, actionLog());
    if (!region) return self();
    if (actionLog() != nullptr) actionLog()->writeKeywordPoint(LoggedAction::REGION_SELECT, corner);
    c.statusBar().setMessage(stateTexts().text(c.getLocale(), "region_hint"));
    return region;
}

void SelectModeState::showStatusHint() {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), "select_mode_hint"));
}

} // namespace marrowick::interaction
