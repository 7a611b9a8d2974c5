/*
 * Forwards each request for a sub-task state to the static factory of the matching state class, so
 * that callers need not know those classes. Any logging, and the decision whether the state can
 * start, are left to that factory. Nothing is stored here; only stepRoute, which drops the log,
 * and pinExchange, which turns a refusal into null, do more than pass their arguments on.
 */
#include "router/interaction/SubtaskStates.h"

#include "router/interaction/CircleInputState.h"
#include "router/interaction/DraggingState.h"
#include "router/interaction/HoleInputState.h"
#include "router/interaction/ManualRouteState.h"
#include "router/interaction/PinExchangeState.h"
#include "router/interaction/PolygonShapeInputState.h"
#include "router/interaction/RegionSelectState.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/StepRouteState.h"
#include "router/interaction/TileShapeInputState.h"
#include "router/interaction/ZoomBoxState.h"

namespace marrowick::interaction {

// The items are passed on unchecked, so the caller has to make sure that the set is not empty.
StatePtr SubtaskStates::selectedItems(const board::ItemSet& items, StatePtr returnState, BoardController& controller,
                                      ActionLogFile* log) {
    return SelectedItemsState::create(items, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::manualRoute(const geometry::RealPoint& point, StatePtr returnState,
                                    BoardController& controller, ActionLogFile* log) {
    return ManualRouteState::startRoute(point, std::move(returnState), controller, log);
}

// The log parameter is unnamed because it goes no further; it stays so that the signature matches
// the other factories. StepRouteState::create also takes the controller before the return state,
// unlike the other calls here.
StatePtr SubtaskStates::stepRoute(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                  ActionLogFile*) {
    return StepRouteState::create(point, controller, std::move(returnState));
}

StatePtr SubtaskStates::dragging(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                 ActionLogFile* log) {
    return DraggingState::start(point, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::regionSelect(const geometry::RealPoint& corner, StatePtr returnState,
                                     BoardController& controller, ActionLogFile* log) {
    return RegionSelectState::create(corner, std::move(returnState), controller, log);
}

// ZoomBoxState::start takes an optional corner; from here it is always filled.
StatePtr SubtaskStates::zoomBox(const geometry::RealPoint& corner, StatePtr returnState, BoardController& controller,
                                ActionLogFile* log) {
    return ZoomBoxState::start(corner, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::pinExchange(const board::ComponentPinPtr& pin, StatePtr returnState,
                                    BoardController& controller, ActionLogFile* log) {
    // returnState is copied, not moved, because the next line still compares with it; a moved-from
    // pointer would be null and a refusal would pass for a new state.
    StatePtr state = PinExchangeState::start(pin, returnState, controller, log);
    // Getting the return state itself back means that no exchange began, which callers expect to
    // see as null.
    return state == returnState ? nullptr : state;
}

// A null from the start goes to the caller unchanged, so the result has to be tested before use.
StatePtr SubtaskStates::holeInput(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                  ActionLogFile* log) {
    return HoleInputState::start(point, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::circleInput(const geometry::RealPoint& point, StatePtr returnState,
                                    BoardController& controller, ActionLogFile* log) {
    return CircleInputState::start(point, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::polygonInput(const geometry::RealPoint& point, StatePtr returnState,
                                     BoardController& controller, ActionLogFile* log) {
    return PolygonShapeInputState::start(point, std::move(returnState), controller, log);
}

StatePtr SubtaskStates::tileInput(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                  ActionLogFile* log) {
    return TileShapeInputState::start(point, std::move(returnState), controller, log);
}

} // namespace marrowick::interaction
