// The replay of the actions that open a state: selections at a point,
// regions, the shape inputs, routes, drags, moves and copies.
#include "router/interaction/ActionReplay.h"

#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/CopyItemsState.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/ModeState.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/RegionSelectState.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/SubtaskStates.h"
#include "router/interaction/TraceCutRegionState.h"

namespace marrowick::interaction {

// The first point opens the state, and a loop then feeds it until something ends it. For
// ROUTE_START with the points p1, p2, p3 and then COMPLETE, p1 opens the route, p2 and p3 go to
// processLoggedPoint, and the answer of complete is returned.
StatePtr ActionReplay::replayStateStart(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                        BoardController& controller) {
    const std::string name(logName(action));
    const std::optional<geometry::RealPoint> start = log.readPoint();
    if (!start) {
        log.readMessage(name + ": the start point is missing");
        return nullptr;
    }
    SubtaskStates& states = controller.subtaskStates();
    auto* selection = dynamic_cast<SelectedItemsState*>(state.get());
    // Tested after the start point was read, so that a refused copy or move does not leave its
    // point in the log.
    if ((action == LoggedAction::COPY_START || action == LoggedAction::MOVE_START) && selection == nullptr) {
        log.readMessage(name + ": no items are selected");
        return nullptr;
    }
    StatePtr opened;
    switch (action) {
    case LoggedAction::ROUTE_START:
        opened = states.manualRoute(*start, state, controller, nullptr);
        break;
    case LoggedAction::DRAG_ITEM:
    case LoggedAction::DRAG_TRACE:
        // Both drag keywords open their state the same way. dragging is given only the point, not
        // which of the two was logged.
        opened = states.dragging(*start, state, controller, nullptr);
        break;
    case LoggedAction::COPY_START:
        // The copies return to the selection, as they do when recorded.
        opened = CopyItemsState::start(*start, selection->getSelection(), state, controller, nullptr);
        break;
    case LoggedAction::MOVE_START:
        // selection cannot be null here or for the copy, because the test above has returned for
        // both.
        opened = MoveItemsState::start(*start, selection->getSelection(), state, controller, nullptr);
        break;
    case LoggedAction::TILE_INPUT:
        opened = states.tileInput(*start, state, controller, nullptr);
        break;
    case LoggedAction::CIRCLE_INPUT:
        opened = states.circleInput(*start, state, controller, nullptr);
        break;
    case LoggedAction::POLYGON_INPUT:
        opened = states.polygonInput(*start, state, controller, nullptr);
        break;
    case LoggedAction::HOLE_INPUT:
        opened = states.holeInput(*start, state, controller, nullptr);
        break;
    default:
        break;
    }
    // Covers an opener that answered null as well as an action that the switch does not know.
    if (!opened) {
        log.readMessage(name + ": no state opens at the start point");
        return nullptr;
    }
    // Needed before the loop: the layer change in replay and the test at the loop's end compare
    // the controller's state with the opened one.
    controller.installStateDirectly(opened);
    for (;;) {
        // Points are tried first. When there is none, the next record is read as a keyword.
        if (const std::optional<geometry::RealPoint> point = log.readPoint()) {
            StatePtr next = opened->processLoggedPoint(*point);
            // A point may end the state by itself. Any answer other than the opened state is
            // handed on, null included.
            if (next != opened) return next;
            continue;
        }
        const std::optional<LoggedAction> inner = log.readKeyword();
        // The log ended before the state did, so the answer is the state from before the opening.
        if (!inner) return state;
        // The opened state is passed as the current one, so a ROTATE inside a move finds its
        // MoveItemsState.
        StatePtr result = replay(*inner, log, opened, controller);
        // Only the answer of an ending action counts. Any other answer is dropped, so a refused
        // inner action does not end the loop.
        if (isStateEnd(*inner)) return result;
        if (log.readFailed()) return state;
        // A layer change that ended a route at a plane.
        if (controller.getState() != opened) return controller.getState();
    }
}

// Selects from a mode. When another state is current, its return states are followed until a mode
// is found, and the message is only a notice.
StatePtr ActionReplay::replaySelectAt(ActionLogFile& log, const StatePtr& state, BoardController& controller) {
    StatePtr mode = state;
    if (!mode->isModeState()) log.readMessage("select_at: not in a mode; back to the mode");
    while (mode && !mode->isModeState()) {
        StatePtr back = mode->returnState();
        // A state that returns to itself would keep the loop running forever.
        if (back == mode) break;
        mode = std::move(back);
    }
    const std::optional<geometry::RealPoint> point = log.readPoint();
    if (!point) {
        log.readMessage("select_at: a point is missing");
        return nullptr;
    }
    // Tested after the point was read, so that the log stands at the next keyword even when no
    // mode was found.
    if (!mode || !mode->isModeState()) return nullptr;
    // The cast is unchecked and relies on isModeState being true only for classes derived from
    // ModeState.
    return static_cast<ModeState&>(*mode).selectItemsAt(*point);
}

StatePtr ActionReplay::replayRegion(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                    BoardController& controller) {
    const std::string name(logName(action));
    auto* selection = dynamic_cast<SelectedItemsState*>(state.get());
    if (action == LoggedAction::TRACE_CUT_REGION && selection == nullptr) {
        // The corners are read all the same, so that they are not taken for
        // the next keyword.
        log.readPoint();
        log.readPoint();
        log.readMessage(name + ": no items are selected");
        return nullptr;
    }
    // Only a notice: the region is still opened, with the given state to return to.
    if (action == LoggedAction::REGION_SELECT && !state->isModeState() && selection == nullptr)
        log.readMessage(name + ": not in a mode or a selection");
    const std::optional<geometry::RealPoint> first = log.readPoint();
    if (!first) {
        log.readMessage(name + ": the first corner is missing");
        return nullptr;
    }
    // Held by the common base, so that both kinds of region are completed by the same lines below.
    std::shared_ptr<RectangleInputState> region;
    if (action == LoggedAction::REGION_SELECT) {
        controller.showCurrentLayer();
        region = RegionSelectState::create(*first, state, controller, nullptr);
        controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "region_hint"));
    } else {
        // The cut region gets the selection's return state and not the selection, so the selection
        // is not what it goes back to.
        region = TraceCutRegionState::start(*first, selection->getSelection(), selection->returnState(), controller,
                                            nullptr);
    }
    const std::optional<geometry::RealPoint> second = log.readPoint();
    // Without a second corner the region is answered still open and becomes the next state.
    if (!second) return region;
    // complete takes no point, so the second corner has to be set as the mouse position first.
    controller.setMousePosition(*second);
    return region->complete();
}

} // namespace marrowick::interaction
