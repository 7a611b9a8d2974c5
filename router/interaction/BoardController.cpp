/*
 * Passes the events and commands of a board window to the current interaction state and puts the
 * state that it answers in its place. A canvas event converts its screen point to a board point,
 * calls the state and gives the answer to switchTo, which goes on to setState, where the new state
 * is entered. The busy flag gates this path: while a worker runs, the state belongs to it. The
 * start methods build their states through the replaceable SubtaskStates with the action log
 * attached. The rule lookups prefer the manual rules of the settings to the net's class.
 */
#include "router/interaction/BoardController.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/ModeState.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/SubtaskStates.h"
#include "router/interaction/ViolationOverlay.h"
#include "router/interaction/WorkerThread.h"

namespace marrowick::interaction {

// The first state is created in the body, once every member exists, because it is given the
// controller itself. It is entered at once, so its enter and the view's setHelpTopic run before
// any board was read.
BoardController::BoardController(BoardView& view, BoardStatusBar& statusBar, board::Locale locale)
    : view_(view),
      workerView_(view, [this](std::function<void()> work) { post(std::move(work)); }),
      statusBar_(statusBar),
      locale_(locale),
      subtaskStates_(std::make_unique<SubtaskStates>()) {
    setState(SelectModeState::create(*this, &actionLog_));
}

BoardController::~BoardController() {
    // The worker uses everything below: it ends before any of it goes.
    requestStop();
    joinWorker();
    // Cleared after the join, so that work the worker posted during its last step is dropped too.
    alive_->store(false, std::memory_order_release);
}

// The order matters: the worker is joined before anything it uses is dropped. Afterwards there is
// no state, so the event handlers reach nothing.
void BoardController::dispose() {
    requestStop();
    joinWorker();
    alive_->store(false, std::memory_order_release);
    stopActionLog();
    drawingContext_.reset();
    unitTransformation_.reset();
    settings_.reset();
    state_.reset();
    {
        // The mutex is held for the reset alone, not while the rest is dropped.
        const std::lock_guard lock(ratsNestMutex_);
        ratsNest_.reset();
    }
    violationOverlay_.reset();
    // The board goes last, after the objects that were made with it.
    board_.reset();
}

int BoardController::getLayerCount() const { return board_ ? board_->layerCount() : 0; }

std::string_view BoardController::getPopupMenu() const { return state_ ? state_->getPopupMenu() : std::string_view(); }

void BoardController::setSubtaskStates(std::unique_ptr<SubtaskStates> states) {
    // A null is ignored, so subtaskStates_ is never empty and can be dereferenced without a test.
    if (states) subtaskStates_ = std::move(states);
}

bool BoardController::hasModeState() const { return state_ && state_->isModeState(); }

void BoardController::setBusy(bool busy) {
    // The release pairs with the acquire in isBusy: an event thread that sees idle also sees what
    // the worker wrote before.
    busy_.store(busy, std::memory_order_release);
    if (settings_) settings_->setBusy(busy);
}

// ---- rule lookups

namespace {

// Null for an unknown net number and for a net without a class. The raw pointer does not keep the
// class alive and is meant for use at once.
const board::NetClass* netClassOf(const board::RouterBoard& board, int net) {
    const board::Net* n = board.rules().netTable().getNet(net);
    return n != nullptr ? n->getNetClass().get() : nullptr;
}

} // namespace

// Manual rules are asked first and ignore the net. Otherwise the net's class decides, the default
// class stands in for a net without one, and the answer is 0 without a board.
int BoardController::getTraceClearanceClass(int net) const {
    if (settings_ && settings_->isManualRules()) return settings_->getManualTraceClass();
    if (!board_) return 0;
    const board::NetClass* netClass = netClassOf(*board_, net);
    return netClass != nullptr ? netClass->clearanceClass() : board_->rules().defaultNetClass()->clearanceClass();
}

// With manual rules the width depends on the layer only, and the net number is not used.
int BoardController::getTraceHalfWidth(int net, int layer) const {
    if (settings_ && settings_->isManualRules()) return settings_->getManualHalfWidth(layer);
    return board_ ? board_->rules().netHalfWidth(net, layer) : 0;
}

std::shared_ptr<const board::ViaPolicy> BoardController::getViaRule(int net) const {
    if (!board_) return nullptr;
    if (settings_ && settings_->isManualRules()) {
        const int index = settings_->getManualViaRuleIndex();
        const auto& rules = board_->rules().viaPolicies();
        // An index outside the list is not an error. With 3 policies the indices 0 to 2 are used,
        // while -1 or 3 fall through to the policy of the net's class.
        if (index >= 0 && static_cast<std::size_t>(index) < rules.size()) return rules[static_cast<std::size_t>(index)];
    }
    const board::NetClass* netClass = netClassOf(*board_, net);
    return netClass != nullptr ? netClass->viaPolicy() : nullptr;
}

void BoardController::setManualTraceHalfWidths() {
    if (!board_ || !settings_) return;
    std::vector<int> widths;
    // The widths are pushed in layer order, so the index in the list is the layer. They are
    // copies: a later change of the default rule does not reach them.
    for (int layer = 0; layer < board_->layerCount(); ++layer) widths.push_back(board_->rules().defaultHalfWidth(layer));
    settings_->setManualHalfWidths(std::move(widths));
}

// Only a net class can forbid a layer. Without a board, with manual rules or for a net without a
// class, every layer is usable.
bool BoardController::isLayerUsableForNet(int net, int layer) const {
    if (!board_ || (settings_ && settings_->isManualRules())) return true;
    const board::NetClass* netClass = netClassOf(*board_, net);
    return netClass == nullptr || netClass->isLayerActive(layer);
}

// ---- events

// The event handlers below hold the current state while it runs: a command
// may replace it before it answers.

void BoardController::switchTo(StatePtr next, bool repaintAfter) {
    // A handler that started a worker handed the state over to it.
    if (!next || !idle() || next == state_) return;
    // Reached only for a real change. A handler that answers its own state or null gets no repaint
    // from here.
    setState(std::move(next));
    if (repaintAfter) repaint();
}

// While busy the worker drives the state: presses, releases and drags reach
// nothing, a click requests a stop and the wheel only zooms.

void BoardController::mousePressed(const geometry::RealPoint& screenPoint) {
    // Stored before the idle test, because the wheel needs the pointer's place while busy too.
    pointerScreen_ = screenPoint;
    if (!idle() || !state_ || !drawingContext_) return;
    // Set before the state is called, so that the state finds the new position when it asks the
    // controller.
    mousePosition_ = toBoard(screenPoint);
    const StatePtr current = state_;
    // A press changes the state without asking for a repaint, unlike the other mouse events.
    switchTo(current->mousePressed(mousePosition_), false);
}

void BoardController::mouseReleased() {
    if (!idle() || !state_) return;
    const StatePtr current = state_;
    switchTo(current->mouseReleased());
}

void BoardController::mouseClicked(const geometry::RealPoint& screenPoint) {
    pointerScreen_ = screenPoint;
    if (!idle()) {
        requestStop();
        return;
    }
    if (!state_ || !drawingContext_) return;
    const StatePtr current = state_;
    switchTo(current->mouseClicked(toBoard(screenPoint)));
}

void BoardController::mouseDragged(const geometry::RealPoint& screenPoint) {
    pointerScreen_ = screenPoint;
    if (!idle() || !state_ || !drawingContext_) return;
    mousePosition_ = toBoard(screenPoint);
    const StatePtr current = state_;
    switchTo(current->mouseDragged(mousePosition_));
}

void BoardController::mouseMoved(const geometry::RealPoint& screenPoint) {
    pointerScreen_ = screenPoint;
    if (!idle() || !state_ || !drawingContext_) return;
    mousePosition_ = toBoard(screenPoint);
    const StatePtr current = state_;
    // mouseMoved is given no point; the board position stored above is the one for the state to
    // read.
    switchTo(current->mouseMoved());
}

void BoardController::mouseWheelMoved(int rotation) {
    if (!idle()) {
        // The event brings only the rotation, so the zoom is centred on the last pointer position.
        view_.zoomByWheel(pointerScreen_, rotation);
        return;
    }
    if (!state_) return;
    const StatePtr current = state_;
    switchTo(current->mouseWheelMoved(rotation));
}

void BoardController::keyTyped(char32_t key) {
    if (!idle() || !state_) return;
    const StatePtr current = state_;
    // The idle test alone would miss a worker that has already ended. Its object is kept until the
    // next start, so a changed pointer shows that this key started one.
    const WorkerThread* workerBefore = worker_.get();
    StatePtr next = current->keyTyped(key);
    // A key that started a worker handed the state over to it (the worker
    // may even have ended by now).
    if (!next || worker_.get() != workerBefore || next == state_) return;
    // Done here and not through switchTo, since the tool bar has to be refreshed as well.
    setState(std::move(next));
    view().refreshModeToolBar();
    repaint();
}

void BoardController::completeState() {
    if (!idle() || !state_) return;
    const StatePtr current = state_;
    switchTo(current->complete());
}

void BoardController::cancelState() {
    if (!idle() || !state_) return;
    const StatePtr current = state_;
    switchTo(current->cancel());
}

bool BoardController::changeLayer(int layer) {
    if (!state_ || !idle()) return true;
    const StatePtr current = state_;
    // The answer is only a bool. A layer change that ends the state replaces it through the
    // controller, and the local pointer keeps the old one alive until the call returns.
    return current->changeLayer(layer);
}

// ---- state control

void BoardController::setState(StatePtr state) {
    if (!state || state == state_) return;
    state_ = std::move(state);
    // While busy the state is put in place but not entered, and the help topic is left alone.
    if (!idle()) return;
    // state_ is already the new state here, so a call back into getState during enter finds it.
    state_->enter();
    view().setHelpTopic(state_->getHelpId());
}

void BoardController::refreshState() {
    // The local shared pointer keeps the nest alive for the test even if the controller's own is
    // replaced meanwhile.
    if (std::shared_ptr<RatsNest> nest = getRatsNest()) {
        if (!nest->isHidden()) {
            if (state_ && idle()) state_->enter();
        } else {
            // Nothing is lost by dropping it: recomputeRatsNest makes a new one from the board
            // when there is none.
            discardRatsNest();
        }
    }
    repaint();
}

// Goes round setState: the mode is not entered, and the mode's message is shown instead. The mode
// must not be null, because its help topic is asked for at once.
void BoardController::setMode(StatePtr mode, std::string_view messageKey) {
    state_ = std::move(mode);
    statusBar_.setMessage(controllerTexts().text(locale_, messageKey));
    view().setHelpTopic(state_->getHelpId());
}

void BoardController::enterSelectMode() { setMode(SelectModeState::create(*this, &actionLog_), "select_mode"); }

void BoardController::enterRouteMode() { setMode(RouteModeState::create(*this, &actionLog_), "route_mode"); }

void BoardController::enterDragMode() { setMode(DragModeState::create(*this, &actionLog_), "drag_mode"); }

// The start methods need no null test, since switchTo ignores an opener's null answer.
void BoardController::startSubtask(StatePtr state) { switchTo(std::move(state)); }

void BoardController::startRoute(const geometry::RealPoint& screenPoint) {
    if (!idle() || !state_) return;
    // Unlike in a replay, the state gets the action log, so what the user does in it can be
    // recorded.
    startSubtask(subtaskStates_->manualRoute(toBoard(screenPoint), state_, *this, &actionLog_));
}

void BoardController::startHoleInput(const geometry::RealPoint& screenPoint) {
    if (!idle() || !state_) return;
    // Discarded before the input opens, so the nest is gone even when no state follows. The other
    // shape inputs do the same.
    discardRatsNest();
    startSubtask(subtaskStates_->holeInput(toBoard(screenPoint), state_, *this, &actionLog_));
}

void BoardController::startCircleInput(const geometry::RealPoint& screenPoint) {
    if (!idle() || !state_) return;
    discardRatsNest();
    startSubtask(subtaskStates_->circleInput(toBoard(screenPoint), state_, *this, &actionLog_));
}

void BoardController::startPolygonInput(const geometry::RealPoint& screenPoint) {
    if (!idle() || !state_) return;
    discardRatsNest();
    startSubtask(subtaskStates_->polygonInput(toBoard(screenPoint), state_, *this, &actionLog_));
}

void BoardController::startTileShapeInput(const geometry::RealPoint& screenPoint) {
    if (!idle() || !state_) return;
    discardRatsNest();
    startSubtask(subtaskStates_->tileInput(toBoard(screenPoint), state_, *this, &actionLog_));
}

void BoardController::startZoomRegion() {
    if (!state_) return;
    // The command brings no point, so the box starts at the last mouse position. Busy is tested in
    // switchTo.
    startSubtask(subtaskStates_->zoomBox(mousePosition_, state_, *this, &actionLog_));
}

void BoardController::startRegionSelection() {
    if (!idle() || !hasModeState()) return;
    StatePtr region = subtaskStates_->regionSelect(mousePosition_, state_, *this, &actionLog_);
    // Tested before the keyword is written, so that a region that did not open leaves no record.
    if (!region) return;
    // Written before the switch, with the point that replayRegion later reads as the first corner.
    actionLog_.writeKeywordPoint(LoggedAction::REGION_SELECT, mousePosition_);
    startSubtask(std::move(region));
}

void BoardController::startPinSwap(const geometry::RealPoint& screenPoint) {
    if (!idle() || !hasModeState()) return;
    // The cast relies on hasModeState having answered true just above.
    switchTo(static_cast<ModeState&>(*state_).startPinSwap(toBoard(screenPoint)));
}

void BoardController::selectItemsAt(const geometry::RealPoint& screenPoint) {
    if (!idle() || !hasModeState()) return;
    switchTo(static_cast<ModeState&>(*state_).selectItemsAt(toBoard(screenPoint)));
}

void BoardController::selectItems(const board::ItemSet& items) {
    if (!idle() || !state_) return;
    // Runs before the test for an empty set, so even a call without items clears the add-on
    // message and shows the layer.
    showCurrentLayer();
    if (items.empty()) return;
    if (auto* selection = dynamic_cast<SelectedItemsState*>(state_.get())) {
        // An existing selection is extended in place and stays the current state, so nothing is
        // switched.
        selection->addItems(items);
        return;
    }
    // Any state that is neither a selection nor a mode leaves the items unselected.
    if (!hasModeState()) return;
    switchTo(subtaskStates_->selectedItems(items, state_, *this, &actionLog_));
}

} // namespace marrowick::interaction
