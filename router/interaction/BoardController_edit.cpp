// The board controller: undo and redo, and the changes of settings and rules.
#include "router/interaction/BoardController.h"

#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SelectedItemsState.h"

#include <algorithm>
#include <set>

namespace marrowick::interaction {

// ---- undo and redo

void BoardController::undo() { undoOrRedo(true); }

void BoardController::redo() { undoOrRedo(false); }

// Does nothing unless the controller is idle with a mode state and a board. The board changes
// itself and reports the net numbers through the set; this method then refreshes the display for
// them.
void BoardController::undoOrRedo(bool undo) {
    if (!idle() || !hasModeState() || !board_) return;
    std::set<int> nets;
    bool done = false;
    {
        // The lock covers the board change alone and is released before the rats nest, the status
        // text and the repaint are dealt with.
        const auto lock = board_->writeLock();
        done = undo ? board_->undo(&nets) : board_->redo(&nets);
    }
    if (!done) {
        statusBar_.setMessage(controllerTexts().text(locale_, undo ? "nothing_to_undo" : "nothing_to_redo"));
    } else {
        for (const int net : nets) addRatsNestNet(net);
        // The passes of the next run start again at the first one: what the
        // last run had done may be gone.
        if (undo && !nets.empty() && settings_) settings_->routingJob().setStartPassNumber(1);
        statusBar_.setMessage(controllerTexts().text(locale_, undo ? "undo" : "redo"));
    }
    // Written also when there was nothing to undo or redo: the log holds the request, not its
    // outcome.
    actionLog_.writeKeyword(undo ? LoggedAction::UNDO : LoggedAction::REDO);
    repaint();
}

void BoardController::generateSnapshot() {
    if (!idle() || !board_) return;
    {
        const auto lock = board_->writeLock();
        board_->newSnapshot();
    }
    actionLog_.writeKeyword(LoggedAction::SNAPSHOT);
}

// ---- settings and rules

void BoardController::selectLayer(int layer) {
    if (!idle() || !board_) return;
    // A number out of range is pulled to the nearest layer, while the log keeps the number as
    // asked. With four layers, 7 selects layer 3 and logs 7; passing 7 again on that board gives
    // layer 3 again.
    setCurrentLayer(std::clamp(layer, 0, board_->layerCount() - 1));
    actionLog_.writeKeywordInt(LoggedAction::SELECT_LAYER, layer);
}

// Unlike selectLayer(), this ignores an index out of range instead of clamping it, writes no log
// entry and also works while the controller is not idle.
void BoardController::setCurrentLayer(int layer) {
    if (!board_ || !settings_ || layer < 0 || layer >= board_->layerCount()) return;
    const board::LayerStructure& layers = board_->layers();
    statusBar_.showLayer(layers.layer(layer).name);
    settings_->setCurrentLayer(layer);
    // The view is given the layer's signal index, which need not equal the board's layer index.
    if (idle()) view().currentLayerChanged(layers.signalIndexOf(layers.layer(layer)));
    if (drawingContext_) {
        // A layer with factor 0.0 would be current but invisible, so it is raised to 1.0. Any
        // other factor is kept, so a dimmed layer stays dimmed.
        if (drawingContext_->getRawLayerFactor(layer) == 0.0) {
            drawingContext_->setLayerFactor(layer, 1.0);
            view().refreshSecondaryWindows();
        }
        drawingContext_->setCurrentLayer(layer);
    }
    repaint();
}

void BoardController::setLayerVisibility(int layer, double factor) {
    if (!drawingContext_ || layer < 0 || layer >= drawingContext_->layerCount()) return;
    drawingContext_->setLayerFactor(layer, factor);
    // Only hiding the current layer needs the search below; for any other change the new factor is
    // all there is to do.
    if (factor != 0.0 || !settings_ || settings_->getCurrentLayer() != layer) return;
    // The current layer is hidden: the most visible layer takes its place,
    // the lowest index on a tie, layer 0 when none is visible.
    int best = 0;
    double bestFactor = 0.0;
    for (int i = 0; i < drawingContext_->layerCount(); ++i) {
        const double f = drawingContext_->getRawLayerFactor(i);
        // The strict comparison keeps the first of equal factors: 0.0, 0.5, 0.5 gives layer 1.
        // With zeros throughout, nothing beats the start value and layer 0 remains.
        if (f > bestFactor) {
            best = i;
            bestFactor = f;
        }
    }
    // Set directly and not through setCurrentLayer(), which would make layer 0 visible again when
    // the last visible layer has just been hidden.
    settings_->setCurrentLayer(best);
    drawingContext_->setCurrentLayer(best);
    if (board_) statusBar_.showLayer(board_->layers().layer(best).name);
}

void BoardController::setSnapAngle(board::AngleRule rule) {
    if (!idle() || !board_) return;
    board_->rules().setAngleRule(rule);
    // The log stores the enumerator's number, so renumbering AngleRule changes what such an entry
    // means.
    actionLog_.writeKeywordInt(LoggedAction::SNAP_ANGLE, static_cast<int>(rule));
}

void BoardController::setDefaultTraceHalfWidth(int layer, int halfWidth) {
    if (!idle() || !board_ || layer < 0 || layer >= board_->layerCount()) return;
    board_->rules().setDefaultHalfWidth(layer, halfWidth);
    actionLog_.writeKeywordIntInt(LoggedAction::RULE_PAIR, layer, halfWidth);
}

void BoardController::setSearchTreeFlag(bool flag) {
    if (!idle() || !board_) return;
    {
        const auto lock = board_->writeLock();
        board_->searchTrees().setDefaultTreeCompensated(flag);
    }
    actionLog_.writeKeywordBoolean(LoggedAction::SEARCH_TREE_FLAG, flag);
}

void BoardController::setCopperAreasIgnored(bool flag) {
    if (!idle() || !board_) return;
    {
        const auto lock = board_->writeLock();
        // The board keeps the opposite sense of the flag: ignored areas are no obstacles. The log
        // entry below keeps the caller's sense.
        board_->setCopperAreasObstacle(!flag);
    }
    actionLog_.writeKeywordBoolean(LoggedAction::COPPER_AREAS_IGNORED, flag);
}

// The setting is stored even while the controller is busy. Switching a type on leaves the
// selection alone; switching it off while items are selected also filters that selection and moves
// to the state the filter returns.
void BoardController::setSelectableItemType(board::ItemKind kind, bool on) {
    if (!settings_) return;
    settings_->setSelectableType(kind, on);
    if (on || !idle()) return;
    if (auto* selection = dynamic_cast<SelectedItemsState*>(state_.get())) {
        // A second reference to the current state: it keeps the object behind `selection` alive
        // while switchTo() replaces state_.
        const StatePtr keep = state_;
        switchTo(selection->applySelectionFilter());
    }
}

// Two negative numbers address groups of layers: -1 means every layer, -2 the layers between the
// first and the last. With four layers, -2 sets 1 and 2; with two layers it sets none.
void BoardController::setManualTraceHalfWidth(int layer, int halfWidth) {
    if (!settings_) return;
    const int count = getLayerCount();
    if (layer == -1) {
        for (int i = 0; i < count; ++i) settings_->setManualTraceHalfWidth(i, halfWidth);
    } else if (layer == -2) {
        for (int i = 1; i < count - 1; ++i) settings_->setManualTraceHalfWidth(i, halfWidth);
    } else {
        settings_->setManualTraceHalfWidth(layer, halfWidth);
    }
}

void BoardController::setUserUnit(board::LengthUnit unit) {
    if (!unitTransformation_) return;
    const board::UnitTransformation& t = *unitTransformation_;
    // The transformation is rebuilt as a whole: only the user unit changes, and the user factor
    // and the board side are carried over. setUserUnitFactor() does the same for the factor.
    unitTransformation_.emplace(t.userUnitFactor(), unit, t.boardUnitFactor(), t.boardUnit());
}

void BoardController::setUserUnitFactor(double factor) {
    if (!unitTransformation_) return;
    const board::UnitTransformation& t = *unitTransformation_;
    unitTransformation_.emplace(factor, t.userUnit(), t.boardUnitFactor(), t.boardUnit());
}

void BoardController::setPinTraceValue(double value) {
    if (!idle() || !board_ || !unitTransformation_) return;
    const double boardValue = unitTransformation_->userToBoard(value);
    board::RuleBook& rules = board_->rules();
    const auto lock = board_->writeLock();
    // The comparison is made in board units, after the conversion. For an unchanged value the walk
    // over the pins is skipped and no trace loses its lock.
    if (boardValue != rules.ruleSetting()) {
        // The traces that leave restricted pins were locked against pushing
        // for the old value; free the straight ones so that they follow.
        for (const board::ComponentPinPtr& pin : board_->allPins()) {
            if (!pin->hasExitRestrictions()) continue;
            for (int layer = pin->firstLayer(); layer <= pin->lastLayer(); ++layer) {
                for (const board::BoardItemPtr& item : board_->pickItems(pin->getCentre(), layer, nullptr)) {
                    const auto trace = std::dynamic_pointer_cast<board::PathTrace>(item);
                    // Just the two-corner traces at exactly PUSH_LOCKED are freed; traces with
                    // more corners or another lock level keep their state.
                    if (trace && trace->cornerCount() == 2 && trace->getLockLevel() == board::LockLevel::PUSH_LOCKED)
                        trace->setLockLevel(board::LockLevel::NOT_LOCKED);
                }
            }
        }
    }
    rules.setRuleSetting(boardValue);
}

} // namespace marrowick::interaction
