/*
 * Does again what one keyword of an action log stands for and answers with the state that follows.
 * replay is the entry: it handles undo, snapshots, the view, the end of a state and the layer
 * change itself and passes the other keywords to a helper for their group. A null answer means
 * refused, the given state means that it stays current. The log is a stream read in order, so the
 * selection and move helpers read the records of their keyword before they test the state. Changes
 * to the board's undo levels, search trees and copper areas are made under its write lock.
 */
#include "router/interaction/ActionReplay.h"

#include "router/board/AngleRule.h"
#include "router/board/ItemKind.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/SelectedItemsState.h"

#include <algorithm>
#include <set>

namespace marrowick::interaction {

namespace {

// A layer index of the board's layers; otherwise the read ends.
bool layerInRange(ActionLogFile& log, int layer, int count, std::string_view what) {
    // count is the caller's bound, either the board's layers or the manual half widths. With a
    // count of 4 the layers 0 to 3 pass, while -1 and 4 end the read.
    if (layer >= 0 && layer < count) return true;
    log.failRead(std::string(what) + ": layer " + std::to_string(layer) + " out of range");
    return false;
}

// Shared by UNDO and REDO. The board reports the nets it touched, and each of them is then handed
// to the controller for its rats nest.
void undoOrRedo(BoardController& controller, bool undo) {
    board::RouterBoard* board = controller.getBoard();
    if (board == nullptr) return;
    std::set<int> nets;
    {
        // The lock covers the board's step only. It is released before the repaint is asked for,
        // since a paint that finds the board locked draws nothing.
        const auto lock = board->writeLock();
        if (undo)
            board->undo(&nets);
        else
            board->redo(&nets);
    }
    for (const int net : nets) controller.addRatsNestNet(net);
    controller.repaint();
}

} // namespace

// The keyword was read by the caller, so the log stands at the action's first record. Actions
// without a record, such as UNDO or COMPLETE, read nothing. replayStateStart calls this again for
// the keywords inside an opened state and then passes the opened state as the current one.
StatePtr ActionReplay::replay(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                              BoardController& controller) {
    board::RouterBoard* board = controller.getBoard();
    // The helpers rely on this test: replaySetting dereferences the board, replaySelectAt and
    // replayRegion the state, without a check of their own.
    if (board == nullptr || !state) {
        log.readMessage(std::string(logName(action)) + ": no board");
        return nullptr;
    }
    switch (action) {
    case LoggedAction::UNDO:
    case LoggedAction::REDO:
        undoOrRedo(controller, action == LoggedAction::UNDO);
        return state;
    case LoggedAction::SNAPSHOT: {
        const auto lock = board->writeLock();
        board->newSnapshot();
        return state;
    }
    case LoggedAction::COMPLETE:
        // The state that complete or cancel answers is handed on as it is. It is not installed in
        // the controller here.
        return state->complete();
    case LoggedAction::CANCEL:
        return state->cancel();
    case LoggedAction::CENTER_VIEW: {
        const std::optional<geometry::RealPoint> point = log.readPoint();
        // A missing point leaves the switch for the common message below it.
        if (!point) break;
        // The log holds board points while the view takes screen points, so the point is converted
        // with the transformation of the moment.
        controller.view().centreAt(controller.toScreen(*point));
        return state;
    }
    case LoggedAction::ZOOM_REGION: {
        const std::optional<geometry::RealPoint> a = log.readPoint();
        if (!a) break;
        const std::optional<geometry::RealPoint> b = log.readPoint();
        if (!b) break;
        // Both corners are converted before the view changes. Converting the second one after the
        // zoom could give a point of another scale.
        controller.view().zoomToRectangle(controller.toScreen(*a), controller.toScreen(*b));
        controller.repaint();
        return state;
    }
    case LoggedAction::SELECT_AT:
        return replaySelectAt(log, state, controller);
    case LoggedAction::REGION_SELECT:
    case LoggedAction::TRACE_CUT_REGION:
        return replayRegion(action, log, state, controller);
    case LoggedAction::TILE_INPUT:
    case LoggedAction::CIRCLE_INPUT:
    case LoggedAction::POLYGON_INPUT:
    case LoggedAction::HOLE_INPUT:
        return replayStateStart(action, log, state, controller);
    case LoggedAction::ROTATE:
    case LoggedAction::ROTATE_BY_ANGLE:
    case LoggedAction::WHEEL_ZOOM_OPTION:
    case LoggedAction::CHANGE_SIDE:
        return replayMoveCommand(action, log, state, controller);
    case LoggedAction::ROUTE_START:
    case LoggedAction::DRAG_ITEM:
    case LoggedAction::DRAG_TRACE:
    case LoggedAction::COPY_START:
    case LoggedAction::MOVE_START:
        return replayStateStart(action, log, state, controller);
    case LoggedAction::CHANGE_LAYER: {
        const int layer = log.readInt();
        // The layer is tested before the state sees it. A null answer here goes with a read that
        // has ended, not just with a skipped action.
        if (!layerInRange(log, layer, board->layerCount(), logName(action))) return nullptr;
        // The answer of changeLayer is not used. A route that ended shows as a new state in the
        // controller, which is why replayStateStart installs the opened state there before it
        // replays inner actions.
        state->changeLayer(layer);
        // A route whose via reached a plane has ended there.
        return controller.getState() != state ? controller.getState() : state;
    }
    default:
        // The test depends on the order in which LoggedAction declares its values. A value placed
        // between these two goes to replaySelection unless a case above takes it, and one outside
        // goes to replaySetting.
        if (action >= LoggedAction::SELECT_AT && action <= LoggedAction::FANOUT_SELECTION)
            return replaySelection(action, log, state, controller);
        return replaySetting(action, log, state, controller);
    }
    // Reached only by the breaks of CENTER_VIEW and ZOOM_REGION; the other cases return.
    log.readMessage(std::string(logName(action)) + ": a point is missing");
    return nullptr;
}

// Handles the keywords that change a setting or a board rule. The interaction state stays as it
// is, except when a selection has to be filtered again.
StatePtr ActionReplay::replaySetting(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                     BoardController& controller) {
    board::RouterBoard& board = *controller.getBoard();
    InteractiveSettings* settings = controller.getSettings();
    if (settings == nullptr) return nullptr;
    const std::string_view name = logName(action);
    // Every setting has one integer record, three have two; nothing is set
    // when the records could not be read.
    const bool twoRecords = action == LoggedAction::MANUAL_TRACE_WIDTH || action == LoggedAction::SELECTABLE_TYPE ||
                            action == LoggedAction::RULE_PAIR;
    // With two records the first is the layer or the ordinal and the second the half width or the
    // flag. For example, the records 2 and 150 of MANUAL_TRACE_WIDTH set the half width 150 on
    // layer 2. Flags count any value but 0 as on.
    const int value = log.readInt();
    const int second = twoRecords ? log.readInt() : 0;
    if (log.readFailed()) return nullptr;
    switch (action) {
    case LoggedAction::SEARCH_TREE_FLAG: {
        const auto lock = board.writeLock();
        board.searchTrees().setDefaultTreeCompensated(value != 0);
        return state;
    }
    case LoggedAction::DRAG_COMPONENTS_OPTION:
        settings->setDragComponents(value != 0);
        return state;
    // Unlike CHANGE_LAYER, a layer out of range does not end the read. On a board of 4 layers the
    // record 9 selects layer 3.
    case LoggedAction::SELECT_LAYER:
        // Clamped as the recording was: a log of selectLayer (-5) worked on
        // layer 0.
        controller.setCurrentLayer(std::clamp(value, 0, board.layerCount() - 1));
        return state;
    case LoggedAction::MANUAL_TRACE_CLASS:
        settings->setManualTraceClass(value);
        return state;
    case LoggedAction::MANUAL_TRACE_WIDTH:
        // The bound is the number of manual half widths in the settings, which is the list being
        // written, and not the board's layer count.
        if (!layerInRange(log, value, settings->manualHalfWidthCount(), name)) return nullptr;
        settings->setManualTraceHalfWidth(value, second);
        return state;
    case LoggedAction::MANUAL_RULES:
        settings->setManualRules(value != 0);
        return state;
    case LoggedAction::INSERT_TUNING_VALUE:
        settings->setInsertTuning(value);
        return state;
    case LoggedAction::TIGHTEN_RADIUS_VALUE:
        settings->setTightenRadius(value);
        return state;
    case LoggedAction::PUSH_OPTION:
        settings->setPushEnabled(value != 0);
        return state;
    case LoggedAction::SNAP_ANGLE:
        // The record is an index into angleRuleValues. It is tested as a signed number first,
        // because -1 cast to size_t would become a huge index.
        if (value < 0 || value >= static_cast<int>(board::angleRuleValues().size())) {
            log.failRead(std::string(name) + ": angle rule " + std::to_string(value) + " out of range");
            return nullptr;
        }
        board.rules().setAngleRule(board::angleRuleValues()[static_cast<std::size_t>(value)]);
        return state;
    case LoggedAction::SELECTABLE_TYPE: {
        // Tested before the cast for the same reason as the angle rule.
        if (value < 0 || value >= board::ITEM_KIND_COUNT) {
            log.failRead(std::string(name) + ": item kind " + std::to_string(value) + " out of range");
            return nullptr;
        }
        const bool on = second != 0;
        settings->setSelectableType(board::itemKindValues()[static_cast<std::size_t>(value)], on);
        // Switching a kind off can take items out of the current selection, so the filter runs
        // again and its answer is the next state. Switching a kind on adds nothing to the
        // selection.
        if (auto* selection = dynamic_cast<SelectedItemsState*>(state.get()); selection != nullptr && !on)
            return selection->applySelectionFilter();
        return state;
    }
    case LoggedAction::SELECT_ALL_LAYERS:
        settings->setPickOnAllLayers(value != 0);
        return state;
    case LoggedAction::POINT_ROUTING_OPTION:
        settings->setPointRouting(value != 0);
        return state;
    case LoggedAction::RULE_PAIR:
        // Here the bound is the board's layer count, since the default half width belongs to the
        // board's rules.
        if (!layerInRange(log, value, board.layerCount(), name)) return nullptr;
        board.rules().setDefaultHalfWidth(value, second);
        return state;
    case LoggedAction::COPPER_AREAS_IGNORED: {
        const auto lock = board.writeLock();
        // The record says whether areas are ignored and the board keeps whether they are
        // obstacles, so the value is inverted: 1 gives false, 0 gives true.
        board.setCopperAreasObstacle(value == 0);
        return state;
    }
    // A keyword that no group knows ends up here through the default of replay, after one integer
    // was read for it.
    default:
        log.readMessage(std::string(name) + ": not an action of its own");
        return nullptr;
    }
}

StatePtr ActionReplay::replaySelection(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                       BoardController& controller) {
    const std::string_view name = logName(action);
    // The records are read before the state is tested, so that a refused
    // action does not leave them for the next keyword.
    std::optional<geometry::RealPoint> point;
    // Stays -1 for the actions that have no class record; only ASSIGN_CLEARANCE_CLASS uses it.
    int classIndex = -1;
    if (action == LoggedAction::TOGGLE_SELECTION) point = log.readPoint();
    if (action == LoggedAction::ASSIGN_CLEARANCE_CLASS) classIndex = log.readInt();
    auto* selection = dynamic_cast<SelectedItemsState*>(state.get());
    if (selection == nullptr) {
        log.readMessage(std::string(name) + ": no items are selected");
        // Fixing and unfixing never change the state, so without a selection they print the
        // message but still answer the state. The other actions answer null.
        return action == LoggedAction::FIX_SELECTION || action == LoggedAction::UNFIX_SELECTION ? state : nullptr;
    }
    // The jobs take their own undo level here too, as the controller does
    // before it runs them, so that an UNDO that follows in the log takes
    // back the same.
    const auto snapshotForJob = [&controller] {
        board::RouterBoard* board = controller.getBoard();
        // The lock ends with the lambda, so the job that follows starts without it.
        const auto lock = board->writeLock();
        board->newSnapshot();
    };
    switch (action) {
    case LoggedAction::TOGGLE_SELECTION:
        // The point was read above but is tested only now, so a missing selection is reported
        // before a missing point.
        if (!point) {
            log.readMessage(std::string(name) + ": a point is missing");
            return nullptr;
        }
        return selection->toggleItemAt(*point);
    case LoggedAction::SELECT_CONNECTED:
        return selection->selectConnected();
    case LoggedAction::SELECT_CONNECTIONS:
        return selection->selectConnectionItems();
    case LoggedAction::SELECT_COMPONENTS:
        return selection->extendToWholeComponents();
    case LoggedAction::SELECT_NET_ITEMS:
        return selection->selectNetItems();
    case LoggedAction::ASSIGN_CLEARANCE_CLASS:
        return selection->assignClearanceClass(classIndex);
    case LoggedAction::ASSIGN_NEW_NET:
        return selection->assignNewNet();
    case LoggedAction::CENTROID_COMMAND:
        return selection->centroidCommand();
    case LoggedAction::FIX_SELECTION:
        // fixSelection and unfixSelection give no next state, so the selection itself is answered
        // and stays current.
        selection->fixSelection();
        return state;
    case LoggedAction::UNFIX_SELECTION:
        selection->unfixSelection();
        return state;
    case LoggedAction::DELETE_SELECTION:
        return selection->deleteSelection();
    case LoggedAction::OPTIMIZE_SELECTION:
        // The undo level must come before the job. Taken afterwards, it would not hold the board
        // as it was before the job's changes.
        snapshotForJob();
        return selection->optimizeSelection(nullptr);
    case LoggedAction::AUTOROUTE_SELECTION:
        snapshotForJob();
        return selection->autorouteSelection(nullptr);
    case LoggedAction::FANOUT_SELECTION:
        snapshotForJob();
        return selection->fanoutSelection(nullptr);
    default:
        log.readMessage(std::string(name) + ": not a selection action");
        return nullptr;
    }
}

StatePtr ActionReplay::replayMoveCommand(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                         BoardController& controller) {
    // The record is read before the state is tested, so that the replay
    // goes on with the next keyword.
    const int value = action == LoggedAction::CHANGE_SIDE ? 0 : log.readInt();
    if (log.readFailed()) return nullptr;
    auto* move = dynamic_cast<MoveItemsState*>(state.get());
    if (move == nullptr) {
        log.readMessage(std::string(logName(action)) + ": no items are being moved");
        return nullptr;
    }
    switch (action) {
    case LoggedAction::ROTATE:
        move->rotate(value);
        break;
    case LoggedAction::ROTATE_BY_ANGLE:
        move->rotateByAngle(value);
        break;
    case LoggedAction::CHANGE_SIDE:
        move->changePlacementSide();
        break;
    // replay sends only four keywords here, so this is WHEEL_ZOOM_OPTION. The flag goes into the
    // settings and not into the move, yet it is accepted only while a move is current.
    default:
        if (InteractiveSettings* settings = controller.getSettings()) settings->setWheelZoomInMove(value != 0);
        break;
    }
    // The move stays current whatever the command did; it ends with its own COMPLETE or CANCEL.
    return state;
}

} // namespace marrowick::interaction
