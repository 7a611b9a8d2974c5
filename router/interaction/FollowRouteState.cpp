/*
 * Extends a manual route by a corner on each mouse move, where the mouse then is, until a click
 * finishes it and control goes back to the return state.
 */
#include "router/interaction/FollowRouteState.h"

#include "router/interaction/BoardController.h"

namespace marrowick::interaction {

std::shared_ptr<FollowRouteState> FollowRouteState::create(StatePtr returnState, BoardController& controller,
                                                           ActionLogFile* actionLog) {
    return std::shared_ptr<FollowRouteState>(new FollowRouteState(std::move(returnState), controller, actionLog));
}

StatePtr FollowRouteState::keyTyped(char32_t key) {
    if (key == U's') {
        controller().generateSnapshot();
        return self();
    }
    return ManualRouteState::keyTyped(key);
}

// The click position is ignored: the route was already led along by the mouse moves, so no corner
// is added here.
StatePtr FollowRouteState::mouseClicked(const geometry::RealPoint&) {
    finishRoute();
    log(LoggedAction::COMPLETE);
    controller().repaint();
    return returnState();
}

StatePtr FollowRouteState::mouseMoved() {
    InteractionState::mouseMoved();
    return addCornerAt(controller().getMousePosition());
}

} // namespace marrowick::interaction
