#pragma once

#include "router/board/ItemCollections.h"
#include "router/interaction/InteractionState.h"
#include "router/interaction/InteractiveRoute.h"
#include "router/interaction/LoggedAction.h"

#include <memory>

namespace marrowick::board {
class ComponentPin;
}

namespace marrowick::interaction {

// The states in which the user lays a trace by hand: the base owns one
// InteractiveRoute and turns the events into route operations. The point
// route adds a corner per click; the follow route extends the route on
// every mouse move and ends at a click. Changes to the board happen under
// its write lock.
class ManualRouteState : public InteractionState {
public:
    // A route at the clicked board point, or null when nothing to route
    // starts there. Takes an undo level; logs ROUTE_START.
    static StatePtr startRoute(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                               ActionLogFile* actionLog);

    StatePtr cancel() override;
    bool changeLayer(int layer) override;
    void showStatusHint() override;
    void draw(board::Graphics* graphics) override;
    StatePtr keyTyped(char32_t key) override;
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override { return addCornerAt(point); }

    virtual StatePtr addCornerAt(const geometry::RealPoint& point);
    const InteractiveRoute* route() const { return route_.get(); }

protected:
    ManualRouteState(StatePtr returnState, BoardController& controller, ActionLogFile* actionLog)
        : InteractionState(std::move(returnState), controller, actionLog) {}

    // The route ended: observers off, every net of the route in the rats
    // nest again.
    void finishRoute();
    void log(LoggedAction action);

private:
    static board::BoardItemPtr pickStartItem(const geometry::RealPoint& point, BoardController& controller);
    static board::BoardItemPtr pickOnLayer(const geometry::RealPoint& point, int layer, BoardController& controller);
    static std::vector<int> pinNetsToRoute(int layer, const board::ComponentPin& pin);

    std::unique_ptr<InteractiveRoute> route_;
    bool observersActivated_ = false;
    // A via reached a plane of the route's net: the route has ended.
    bool planeReached_ = false;
};

} // namespace marrowick::interaction
