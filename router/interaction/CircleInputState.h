#pragma once

#include "router/interaction/InteractionState.h"

namespace marrowick::interaction {

// A circular keepout area: the centre is the start point, the radius follows
// the mouse, a click creates it. Under the 90-degree rule the keepout is the
// circle's bounding square, under the 45-degree rule its bounding octagon.
class CircleInputState final : public InteractionState {
public:
    // Discards the rats nest; logs CIRCLE_INPUT and the centre.
    static std::shared_ptr<CircleInputState> start(const geometry::RealPoint& centre, StatePtr returnState,
                                                   BoardController& controller, ActionLogFile* actionLog);

    // The keepout, or the failure message; COMPLETE logged in either case.
    StatePtr complete() override;
    void showStatusHint() override;
    // The radius reaches the mouse.
    void draw(board::Graphics* graphics) override;
    std::string_view getPopupMenu() const override { return SHAPE_POPUP_MENU; }
    // The radius reaches the point (logged), then complete.
    StatePtr mouseClicked(const geometry::RealPoint& point) override;
    StatePtr mouseMoved() override;
    // The radius reaches the point.
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override;

    double radius() const { return radius_; }

    static constexpr std::string_view SHAPE_POPUP_MENU = "shape_popup";

private:
    CircleInputState(const geometry::RealPoint& centre, StatePtr returnState, BoardController& controller,
                     ActionLogFile* actionLog)
        : InteractionState(std::move(returnState), controller, actionLog), centre_(centre) {}

    void message(std::string_view key);

    geometry::RealPoint centre_;
    double radius_ = 0.0;
};

} // namespace marrowick::interaction
