#pragma once

#include "router/interaction/ManualRouteState.h"

namespace marrowick::interaction {

// The manual route placed corner by corner: each click adds a corner, each
// corner an undo level of its own.
class PointRouteState final : public ManualRouteState {
public:
    static std::shared_ptr<PointRouteState> create(StatePtr returnState, BoardController& controller,
                                                   ActionLogFile* actionLog);

    void draw(board::Graphics* graphics) override;
    std::string_view getHelpId() const override { return HELP_ID; }
    std::string_view getPopupMenu() const override { return POPUP_MENU; }
    StatePtr mouseClicked(const geometry::RealPoint& point) override { return addCornerAt(point); }
    StatePtr mouseMoved() override;
    StatePtr addCornerAt(const geometry::RealPoint& point) override;

    static constexpr std::string_view HELP_ID = "route_by_points";
    static constexpr std::string_view POPUP_MENU = "point_route_popup";

private:
    using ManualRouteState::ManualRouteState;
};

} // namespace marrowick::interaction
