#pragma once

#include "router/interaction/PolygonInputState.h"

namespace marrowick::interaction {

// A convex keepout area entered counter-clockwise: a corner that would turn
// the outline clockwise drops the corners it passes (or replaces them).
class TileShapeInputState final : public PolygonInputState {
public:
    // Logs TILE_INPUT and the start point.
    static std::shared_ptr<TileShapeInputState> start(const geometry::RealPoint& point, StatePtr returnState,
                                                      BoardController& controller, ActionLogFile* actionLog);

    // The keepout on the current layer, or the failure message; COMPLETE
    // logged in either case.
    StatePtr complete() override;
    void showStatusHint() override;
    StatePtr mouseClicked(const geometry::RealPoint& point) override;
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override;

    // Keeps the corners turning left after the newest one was added.
    void keepConvex();
    // Closes the outline and drops trailing corners that would make the
    // closing edges turn right.
    void trimClosingCorners();

private:
    using PolygonInputState::PolygonInputState;
};

} // namespace marrowick::interaction
