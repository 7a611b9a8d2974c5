#pragma once

#include "router/interaction/InteractionState.h"
#include "router/interaction/LoggedAction.h"

namespace marrowick::interaction {

// A drag in drag mode: a press starts it, every drag step moves on, the
// release ends it. What lies under the press decides the kind: a draggable
// item (ItemDraggingState) or free space (the shove tool, DragTraceState).
// The first real change takes an undo level; a failed step and a cancel
// take the board back to it.
class DraggingState : public InteractionState {
public:
    // One more than the largest valid net number: the probe of a trace
    // drag, never a real net.
    static constexpr int PROBE_NET = 10000001;

    // The drag at the point, or null when items lie there but none may be
    // dragged.
    static StatePtr start(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                          ActionLogFile* actionLog);

    StatePtr complete() override { return mouseReleased(); }
    // The board goes back to the drag's undo level.
    StatePtr cancel() override;
    StatePtr mouseDragged(const geometry::RealPoint& point) override;
    // As a drag step, without writing the point again.
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override { return step(point); }
    bool holdsBoard() const override { return started_; }

    bool isStarted() const { return started_; }

protected:
    DraggingState(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                  ActionLogFile* actionLog)
        : InteractionState(std::move(returnState), controller, actionLog), startPoint_(point) {}

    // The next state; not this one when the step failed.
    virtual StatePtr dragTo(const geometry::RealPoint& point) = 0;
    // At the first change: observers on, an undo level, the start keyword.
    void beginChange(LoggedAction keyword);
    void stopObservers();
    void logComplete();
    // dragTo, and a failed step takes the board back to the drag's level.
    StatePtr step(const geometry::RealPoint& point);

    geometry::RealPoint startPoint_;
    bool started_ = false;
    bool observersActivated_ = false;
};

} // namespace marrowick::interaction
