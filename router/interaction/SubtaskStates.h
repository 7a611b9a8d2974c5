#pragma once

#include "router/board/ComponentPin.h"
#include "router/board/ItemCollections.h"
#include "router/interaction/InteractionState.h"

namespace marrowick::interaction {

// Where the modes and the controller get the states of the sub-tasks they
// start: selections, routes, drags, regions, shapes, pin exchanges. Each
// factory makes the state at a board point with the given return state and
// log (null: the state writes nothing), or answers null when no such state
// can start there; the state that opens logs its own start keyword.
//
// The base knows every state of the interaction layer; a subclass installed
// with BoardController::setSubtaskStates may replace some.
class SubtaskStates {
public:
    virtual ~SubtaskStates() = default;

    // A selection of the items (never empty).
    virtual StatePtr selectedItems(const board::ItemSet& items, StatePtr returnState, BoardController& controller,
                                   ActionLogFile* log);
    virtual StatePtr manualRoute(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                 ActionLogFile* log);
    // The route of single search steps (diagnostics).
    virtual StatePtr stepRoute(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                               ActionLogFile* log);
    // The drag of what lies at the point.
    virtual StatePtr dragging(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                              ActionLogFile* log);
    // A rectangle whose first corner is the point; logs nothing itself (the
    // mode logs REGION_SELECT).
    virtual StatePtr regionSelect(const geometry::RealPoint& corner, StatePtr returnState,
                                  BoardController& controller, ActionLogFile* log);
    // Logs ZOOM_REGION and the corner.
    virtual StatePtr zoomBox(const geometry::RealPoint& corner, StatePtr returnState, BoardController& controller,
                             ActionLogFile* log);
    // The exchange of the pin with one of its swap partners; null when it
    // has none.
    virtual StatePtr pinExchange(const board::ComponentPinPtr& pin, StatePtr returnState,
                                 BoardController& controller, ActionLogFile* log);
    // The shape inputs; a hole input answers null when no area lies at the
    // point.
    virtual StatePtr holeInput(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                               ActionLogFile* log);
    virtual StatePtr circleInput(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                                 ActionLogFile* log);
    virtual StatePtr polygonInput(const geometry::RealPoint& point, StatePtr returnState,
                                  BoardController& controller, ActionLogFile* log);
    virtual StatePtr tileInput(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                               ActionLogFile* log);
};

} // namespace marrowick::interaction
