#pragma once

#include "router/interaction/DraggingState.h"
#include "router/interaction/InteractiveRoute.h"

#include <memory>

namespace marrowick::interaction {

// The shove tool: a probe trace of the probe net follows the mouse with full
// push-and-shove and is removed at the release, so that only the traces it
// pushed aside stay changed.
class DragTraceState final : public DraggingState {
public:
    static std::shared_ptr<DragTraceState> create(const geometry::RealPoint& point, StatePtr returnState,
                                                  BoardController& controller, ActionLogFile* actionLog);

    StatePtr mouseReleased() override;
    void draw(board::Graphics* graphics) override;

protected:
    StatePtr dragTo(const geometry::RealPoint& point) override;

private:
    DragTraceState(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                   ActionLogFile* actionLog);
    // Takes every item of the probe net off the board.
    void removeProbe();

    std::unique_ptr<InteractiveRoute> probe_;
};

} // namespace marrowick::interaction
