/*
 * Turns keys, clicks and drags into commands on the current selection and draws that selection.
 * Each handler answers the state to go on with: self() keeps the selection, returnState() goes
 * back to the mode underneath, and another state takes over for a move, a zoom box or a trace cut.
 * items_ is the shared data that the commands read and change, and violations_ is an optional
 * overlay whose presence means that violations are shown.
 */
#include "router/interaction/SelectedItemsState.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/SubtaskStates.h"
#include "router/interaction/TraceCutRegionState.h"
#include "router/interaction/ViolationOverlay.h"

namespace marrowick::interaction {

std::shared_ptr<SelectedItemsState> SelectedItemsState::create(const board::ItemSet& items, StatePtr returnState,
                                                               BoardController& controller,
                                                               ActionLogFile* actionLog) {
    if (items.empty()) return nullptr;
    return std::shared_ptr<SelectedItemsState>(
        new SelectedItemsState(items, std::move(returnState), controller, actionLog));
}

SelectedItemsState::SelectedItemsState(const board::ItemSet& items, StatePtr returnState,
                                       BoardController& controller, ActionLogFile* actionLog)
    : InteractionState(std::move(returnState), controller, actionLog), items_(items) {}

// Defined here because the header only declares ViolationOverlay, and destroying the unique_ptr
// needs the complete type.
SelectedItemsState::~SelectedItemsState() = default;

void SelectedItemsState::log(LoggedAction action) {
    if (actionLog() != nullptr) actionLog()->writeKeyword(action);
}

void SelectedItemsState::message(std::string_view key) {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), key));
}

void SelectedItemsState::showStatusHint() { message("selection_hint"); }

void SelectedItemsState::enter() { controller().view().showSelectionToolBar(); }

void SelectedItemsState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    const board::RouterBoard* board = controller().getBoard();
    if (context == nullptr || board == nullptr) return;
    // Painting holds the board's read lock.
    for (const board::BoardItemPtr& item : items_)
        item->drawInColour(graphics, context->getHighlightColour(), context->getHighlightFactor(), *context);
    // Drawn after the items so that the violations lie on top of the highlighting.
    if (violations_) violations_->draw(graphics, *context, board->rules().minHalfWidth());
}

// Items already selected are not added twice, because items_ is a set.
void SelectedItemsState::addItems(const board::ItemSet& items) {
    items_.insert(items.begin(), items.end());
    controller().repaint();
}

// Commands that yield a state return it directly; those without a result are followed by self(),
// so the selection stays active.
StatePtr SelectedItemsState::keyTyped(char32_t key) {
    BoardController& c = controller();
    switch (key) {
    case U'a':
        // The job runs on the worker, which installs the state it ends in.
        c.autorouteSelection();
        return self();
    case U'b':
        return extendToWholeComponents();
    case U'd':
        return startTraceCutRegion();
    case U'e':
        return selectConnectionItems();
    case U'f':
        fixSelection();
        return self();
    case U'i':
        return showInfo();
    case U'm': {
        // A null answer means that no move began, and the selection simply stays. self() is passed
        // along as the state to come back to.
        StatePtr move = MoveItemsState::start(c.getMousePosition(), items_, self(), c, actionLog());
        return move ? move : self();
    }
    case U'n':
        return selectNetItems();
    case U'p':
        c.optimizeSelection();
        return self();
    case U'r': {
        StatePtr zoom = c.subtaskStates().zoomBox(c.getMousePosition(), self(), c, actionLog());
        return zoom ? zoom : self();
    }
    case U's':
        return selectConnected();
    case U'u':
        unfixSelection();
        return self();
    case U'v':
        showViolations();
        return self();
    case U'w':
        c.zoomToSelection();
        return self();
    // 127 is the delete character.
    case 127:
        return deleteSelection();
    default:
        return InteractionState::keyTyped(key);
    }
}

StatePtr SelectedItemsState::mouseDragged(const geometry::RealPoint&) { return startRegionAtMouse(); }

// Empty space ends the selection, a single item is toggled, and several items at the point change
// nothing. With A and B selected, a click on A leaves B; a click on B then empties the set and
// leads to the return state.
StatePtr SelectedItemsState::toggleItemAt(const geometry::RealPoint& point) {
    BoardController& c = controller();
    const board::ItemSet picked = c.pickItems(point);
    StatePtr next = self();
    if (picked.empty()) {
        next = returnState();
    } else if (picked.size() == 1) {
        const board::BoardItemPtr& item = *picked.begin();
        // item refers into picked, not into items_, so it stays valid whatever is erased or
        // inserted here.
        if (items_.erase(item) > 0) {
            if (items_.empty()) next = returnState();
        } else {
            items_.insert(item);
        }
    }
    c.repaint();
    // Written for clicks without effect too, with the point rather than the item, so a replay has
    // to pick again at the same place.
    if (actionLog() != nullptr) actionLog()->writeKeywordPoint(LoggedAction::TOGGLE_SELECTION, point);
    return next;
}

// The cut state receives this state's return state instead of self(), so this selection is not
// what it goes back to.
StatePtr SelectedItemsState::startTraceCutRegion() {
    return TraceCutRegionState::startWithoutCorner(items_, returnState(), controller(), actionLog());
}

StatePtr SelectedItemsState::showInfo() {
    std::vector<std::shared_ptr<const board::InfoPrintable>> objects(items_.begin(), items_.end());
    controller().view().showObjectInfo(objects);
    return self();
}

// Works as a switch: an existing overlay is dropped, otherwise a new one is collected from the
// items selected at this moment. Adding or toggling items later does not collect it again.
void SelectedItemsState::showViolations() {
    if (violations_) {
        violations_.reset();
        message("selection_violations_hidden");
        controller().repaint();
        return;
    }
    auto overlay = std::make_unique<ViolationOverlay>();
    // Without a board the overlay stays empty but is still stored, so the message reports 0 and
    // the next call hides it.
    if (const board::RouterBoard* board = controller().getBoard()) {
        // Keeps the board from changing while the items are checked against it.
        const auto lock = board->readLock();
        const board::ItemList items(items_.begin(), items_.end());
        overlay->collect(items);
    }
    // The count has to be read before the move below, which leaves overlay null.
    controller().statusBar().setMessage(stateTexts().format(
        controller().getLocale(), "selection_violations", {std::to_string(overlay->violations().size())}));
    violations_ = std::move(overlay);
    controller().repaint();
}

} // namespace marrowick::interaction
