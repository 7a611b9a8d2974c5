/*
 * Supplies the default reaction to each input event, so that a concrete state overrides only what
 * it treats differently. Most handlers answer with the state itself; complete and cancel answer
 * with the return state, which ends a sub-task. Keys for the view act through the controller,
 * while the keys for completion and cancel call the virtual methods and so reach a subclass's
 * version. The log pointer may be null and is checked before each write.
 */
#include "router/interaction/InteractionState.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/SubtaskStates.h"

#include <algorithm>

namespace marrowick::interaction {

InteractionState::InteractionState(StatePtr returnState, BoardController& controller, ActionLogFile* actionLog)
    : controller_(controller), returnState_(std::move(returnState)), actionLog_(actionLog) {}

StatePtr InteractionState::returnState() { return returnState_; }

StatePtr InteractionState::mouseReleased() { return self(); }

// A state that is its own return state, as a mode is, cannot be left this way: the Escape key then
// changes nothing and writes no CANCEL.
StatePtr InteractionState::cancel() {
    StatePtr back = returnState();
    if (back.get() != this && actionLog_ != nullptr) actionLog_->writeKeyword(LoggedAction::CANCEL);
    return back;
}

bool InteractionState::changeLayer(int layer) {
    controller_.setCurrentLayer(layer);
    return true;
}

StatePtr InteractionState::complete() {
    StatePtr back = returnState();
    if (back.get() != this && actionLog_ != nullptr) actionLog_->writeKeyword(LoggedAction::COMPLETE);
    return back;
}

void InteractionState::showStatusHint() {}

void InteractionState::draw(board::Graphics*) {}

std::string_view InteractionState::getHelpId() const { return BOARD_HELP_ID; }

std::string_view InteractionState::getPopupMenu() const { return {}; }

StatePtr InteractionState::keyTyped(char32_t key) {
    BoardController& c = controller_;
    const geometry::RealPoint mouse = c.getMousePosition();
    switch (key) {
    case U'a':
        c.view().fitWholeDesign();
        return self();
    case U'c':
        c.centreViewAt(mouse);
        return self();
    case U'f':
        // zoomBox may give no state; the current one then stays in place.
        if (StatePtr zoom = c.subtaskStates().zoomBox(mouse, self(), c, actionLog_)) return zoom;
        return self();
    case U'h':
        c.view().selectPreviousSnapshot();
        return self();
    case U'j':
        c.view().restoreSelectedSnapshot();
        return self();
    case U'k':
        c.view().selectNextSnapshot();
        return self();
    case U'o':
        c.zoomAtBoardPoint(mouse, 0.5);
        return self();
    case U'z':
        c.zoomAtBoardPoint(mouse, 2.0);
        return self();
    case U',':
        c.view().toggleCrossHair();
        return self();
    case U'\n':
    case U' ':
        return complete();
    case 27:
        return cancel();
    default:
        break;
    }
    // Digits count signal layers from 1 and are clamped to the existing ones. With 4 signal
    // layers, 3 gives index 2, 7 gives min(7, 4) - 1 = 3, and 0 gives max(0, -1) = 0. The index is
    // then translated into a board layer, since not every layer need be a signal layer.
    if (key >= U'0' && key <= U'9') {
        const board::RouterBoard* board = c.getBoard();
        if (board == nullptr) return self();
        const int signalCount = board->layers().signalLayerCount();
        if (signalCount < 1) return self();
        const int digit = static_cast<int>(key - U'0');
        const int signalLayer = std::max(0, std::min(digit, signalCount) - 1);
        c.selectLayer(board->layers().layerOfSignalLayer(signalLayer));
    }
    return self();
}

StatePtr InteractionState::mouseClicked(const geometry::RealPoint&) { return self(); }

StatePtr InteractionState::mouseDragged(const geometry::RealPoint&) { return self(); }

StatePtr InteractionState::mouseMoved() {
    controller_.statusBar().showMousePosition(controller_.toUserUnits(controller_.getMousePosition()));
    return self();
}

StatePtr InteractionState::mousePressed(const geometry::RealPoint&) { return self(); }

StatePtr InteractionState::mouseWheelMoved(int rotation) {
    controller_.wheelZoomAtBoardPoint(controller_.getMousePosition(), rotation);
    return self();
}

StatePtr InteractionState::processLoggedPoint(const geometry::RealPoint&) { return self(); }

void InteractionState::enter() {}

StatePtr InteractionState::startRegionAtMouse() {
    BoardController& c = controller_;
    c.showCurrentLayer();
    const geometry::RealPoint corner = c.getMousePosition();
    StatePtr region = c.subtaskStates().regionSelect(corner, self(), c, actionLog_);
    // Leaving before the log entry keeps a region that could not start out of the log.
    if (!region) return self();
    if (actionLog_ != nullptr) actionLog_->writeKeywordPoint(LoggedAction::REGION_SELECT, corner);
    c.statusBar().setMessage(stateTexts().text(c.getLocale(), "region_hint"));
    return region;
}

} // namespace marrowick::interaction
