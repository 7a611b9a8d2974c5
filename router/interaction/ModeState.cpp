/*
 * Turns keys typed in a top-level mode into board actions or into the next interaction state. The
 * state that keyTyped returns is the one to go on with: undo, redo, display and layer keys act
 * through the controller and return this mode, the mode keys build a new mode, and the sub-task
 * keys ask the controller's subtaskStates for a state, handing over this mode. A null answer from
 * there means that the sub-task did not start, and the mode stays.
 */
#include "router/interaction/ModeState.h"

#include "router/board/ComponentPin.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

// The mouse position is read once before the switch, so a key acts on what lies under the pointer
// without a click.
StatePtr ModeState::keyTyped(char32_t key) {
    BoardController& c = controller();
    const geometry::RealPoint mouse = c.getMousePosition();
    switch (key) {
    case U'b':
        c.redo();
        return self();
    case U'd':
        return DragModeState::create(c, actionLog());
    case U'e': {
        const board::RouterBoard* board = c.getBoard();
        // Stepping a route needs a board whose test level is not QUIET. Otherwise the key is
        // swallowed here and does not reach the default table.
        if (board == nullptr || board->getTestLevel() == board::DiagnosticsLevel::QUIET) return self();
        StatePtr step = c.subtaskStates().stepRoute(mouse, self(), c, actionLog());
        return step ? step : self();
    }
    case U'g':
        c.refreshState();
        return self();
    case U'i':
        return selectItemsAt(mouse);
    case U'p':
        if (InteractiveSettings* settings = c.getSettings()) {
            settings->setPushEnabled(!settings->isPushEnabled());
            c.view().refreshSecondaryWindows();
        }
        return self();
    case U'r':
        return RouteModeState::create(c, actionLog());
    case U's':
        return SelectModeState::create(c, actionLog());
    case U't': {
        StatePtr route = c.subtaskStates().manualRoute(mouse, self(), c, actionLog());
        return route ? route : self();
    }
    case U'u':
        c.undo();
        return self();
    case U'v':
        c.showViolations();
        return self();
    case U'w':
        return startPinSwap(mouse);
    case U'+':
        stepSignalLayer(true);
        return self();
    case U'-':
        stepSignalLayer(false);
        return self();
    default:
        return InteractionState::keyTyped(key);
    }
}

// Walks from the current layer to the nearest signal layer and skips the others. With signal
// layers 0 and 3 of 4, a step up from 0 selects 3. There is no wrap-around: a further step up from
// 3 finds nothing and the current layer stays.
void ModeState::stepSignalLayer(bool up) {
    BoardController& c = controller();
    const board::RouterBoard* board = c.getBoard();
    const InteractiveSettings* settings = c.getSettings();
    if (board == nullptr || settings == nullptr) return;
    const board::LayerStructure& layers = board->layers();
    const int current = settings->getCurrentLayer();
    if (up) {
        for (int layer = current + 1; layer < layers.layerCount(); ++layer)
            if (layers.layer(layer).isSignal) return c.selectLayer(layer);
    } else {
        for (int layer = current - 1; layer >= 0; --layer)
            if (layers.layer(layer).isSignal) return c.selectLayer(layer);
    }
}

void ModeState::enter() { controller().view().showModeToolBar(); }

StatePtr ModeState::selectItemsAt(const geometry::RealPoint& point) {
    BoardController& c = controller();
    c.showCurrentLayer();
    const board::ItemSet items = c.pickItems(point);
    if (items.empty()) {
        c.repaint();
        return self();
    }
    StatePtr selection = c.subtaskStates().selectedItems(items, self(), c, actionLog());
    if (!selection) {
        c.repaint();
        return self();
    }
    c.statusBar().setMessage(stateTexts().text(c.getLocale(), "selection_hint"));
    // Logged only once a selection exists, so a click on an empty spot leaves no SELECT_AT entry.
    if (actionLog() != nullptr) actionLog()->writeKeywordPoint(LoggedAction::SELECT_AT, point);
    c.repaint();
    return selection;
}

StatePtr ModeState::startPinSwap(const geometry::RealPoint& point) {
    BoardController& c = controller();
    const board::ItemSet items = c.pickItemsWithFilter(point, board::ItemKindFilter::pins());
    if (items.empty()) {
        c.statusBar().setMessage(stateTexts().text(c.getLocale(), "no_pin"));
        c.repaint();
        return self();
    }
    // With several pins at the point, the first one in set order is taken.
    const auto pin = std::dynamic_pointer_cast<board::ComponentPin>(*items.begin());
    if (!pin) {
        geometry::Diagnostics::line("Pin exchange: the item at the point is not a component pin");
        return self();
    }
    StatePtr exchange = c.subtaskStates().pinExchange(pin, self(), c, actionLog());
    // The exchange is requested before the message is set, because its result decides whether the
    // user is asked for a second pin or told that there is none.
    c.statusBar().setMessage(stateTexts().text(c.getLocale(), exchange ? "second_pin" : "no_exchangeable_pin"));
    c.repaint();
    return exchange ? exchange : self();
}

} // namespace marrowick::interaction
