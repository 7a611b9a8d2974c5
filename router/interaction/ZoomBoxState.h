#pragma once

#include "router/interaction/RectangleInputState.h"

namespace marrowick::interaction {

// A rectangle the view zooms to. Its start logs ZOOM_REGION and the first
// corner, its completion the second.
class ZoomBoxState final : public RectangleInputState {
public:
    static std::shared_ptr<ZoomBoxState> start(std::optional<geometry::RealPoint> corner, StatePtr returnState,
                                               BoardController& controller, ActionLogFile* actionLog);

    StatePtr complete() override;
    // The canvas shows the rectangle between the corners.
    void zoomToRectangle();

private:
    using RectangleInputState::RectangleInputState;
};

} // namespace marrowick::interaction
