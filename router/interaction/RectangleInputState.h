#pragma once

#include "router/geometry/AxisBox.h"
#include "router/interaction/InteractionState.h"

#include <optional>

namespace marrowick::interaction {

// A rubber-band rectangle dragged open and finished when the mouse button is
// released. The first corner is the start point, or the first drag point
// when the state started without one (that point is logged then).
class RectangleInputState : public InteractionState {
public:
    StatePtr mouseDragged(const geometry::RealPoint& point) override;
    // Resets the status message and completes.
    StatePtr mouseReleased() override;
    // The return state, then the rectangle from the first corner to the
    // mouse.
    void draw(board::Graphics* graphics) override;

    const std::optional<geometry::RealPoint>& corner1() const { return corner1_; }
    const std::optional<geometry::RealPoint>& corner2() const { return corner2_; }

protected:
    RectangleInputState(std::optional<geometry::RealPoint> corner1, StatePtr returnState,
                        BoardController& controller, ActionLogFile* actionLog)
        : InteractionState(std::move(returnState), controller, actionLog), corner1_(corner1) {}

    // The second corner is the mouse position; logged.
    void takeSecondCorner();
    // The box between the rounded corners; none without both.
    std::optional<geometry::AxisBox> box() const;
    void drawRectangle(board::Graphics* graphics);

private:
    std::optional<geometry::RealPoint> corner1_;
    std::optional<geometry::RealPoint> corner2_;
};

} // namespace marrowick::interaction
