#pragma once

#include "router/interaction/InteractionState.h"

#include <memory>

namespace marrowick::routing {
class CellPathSearch;
class ConnectionRouter;
class GrowingCell;
class PathTracer;
class RouteParameters;
} // namespace marrowick::routing

namespace marrowick::interaction {

// Watching the single-connection router at work (diagnostics only). Over a
// connectable item the cell search from the item to the unconnected items of
// its net advances by a chosen number of steps per key; when it has ended
// the path is traced and inserted. Over a free spot the free-space cells
// grow one at a time per key. The state writes no log.
//
// The router is the board's kept router (so that the board tells it of item
// changes); when something else replaced it, the state lets go of it.
class StepRouteState final : public InteractionState {
public:
    static std::shared_ptr<StepRouteState> create(const geometry::RealPoint& point, BoardController& controller,
                                                  StatePtr returnState);
    ~StepRouteState() override;

    StatePtr cancel() override;
    StatePtr complete() override { return cancel(); }
    void draw(board::Graphics* graphics) override;
    StatePtr keyTyped(char32_t key) override;
    StatePtr mouseClicked(const geometry::RealPoint&) override { return cancel(); }

    bool isSearchActive() const { return searchActive_; }
    // The router's pending cells; 0 without a router.
    std::size_t pendingCellCount() const;
    std::size_t completedCellCount() const;
    bool hasTracedPath() const { return tracedPath_ != nullptr; }
    // Search steps made so far.
    long stepCount() const { return steps_; }

private:
    StepRouteState(StatePtr returnState, BoardController& controller);
    void prepare(const geometry::RealPoint& point);
    void finishConnection();
    bool growCellAt(routing::GrowingCell& cell);
    // The router while it is still the board's; null otherwise.
    routing::ConnectionRouter* liveRouter() const;
    // One search step; false when the search has ended (then finished).
    bool searchStep();
    // Grows the next pending cell; false when none is left.
    bool growNextCell();
    void finishedMessage();

    std::unique_ptr<routing::CellPathSearch> search_;
    std::unique_ptr<routing::PathTracer> tracedPath_;
    std::unique_ptr<routing::RouteParameters> routeParameters_;
    routing::ConnectionRouter* router_ = nullptr;
    bool searchActive_ = false;
    long steps_ = 0;
};

} // namespace marrowick::interaction
