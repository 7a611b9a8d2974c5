/*
 * Answers a button press with the dragging state made for that point, giving itself as the state
 * to return to, and stays in the mode when there is nothing to drag.
 */
#include "router/interaction/DragModeState.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

std::shared_ptr<DragModeState> DragModeState::create(BoardController& controller, ActionLogFile* actionLog) {
    return std::shared_ptr<DragModeState>(new DragModeState(controller, actionLog));
}

StatePtr DragModeState::mousePressed(const geometry::RealPoint& point) {
    StatePtr drag = controller().subtaskStates().dragging(point, self(), controller(), actionLog());
    return drag ? drag : self();
}

} // namespace marrowick::interaction
