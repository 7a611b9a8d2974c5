#pragma once

#include "router/interaction/PolygonInputState.h"

namespace marrowick::interaction {

// A keepout area of any simple polygon.
class PolygonShapeInputState final : public PolygonInputState {
public:
    // Logs POLYGON_INPUT and the start point.
    static std::shared_ptr<PolygonShapeInputState> start(const geometry::RealPoint& point, StatePtr returnState,
                                                         BoardController& controller, ActionLogFile* actionLog);

    // The keepout on the current layer, or the failure message; COMPLETE
    // logged in either case.
    StatePtr complete() override;
    void showStatusHint() override;

private:
    using PolygonInputState::PolygonInputState;
};

} // namespace marrowick::interaction
