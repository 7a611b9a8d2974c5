#pragma once

#include "router/interaction/ManualRouteState.h"

namespace marrowick::interaction {

// The manual route that follows the mouse; a click ends it where it is.
class FollowRouteState final : public ManualRouteState {
public:
    static std::shared_ptr<FollowRouteState> create(StatePtr returnState, BoardController& controller,
                                                    ActionLogFile* actionLog);

    std::string_view getHelpId() const override { return HELP_ID; }
    std::string_view getPopupMenu() const override { return POPUP_MENU; }
    // s: an undo level through the controller.
    StatePtr keyTyped(char32_t key) override;
    StatePtr mouseClicked(const geometry::RealPoint& point) override;
    StatePtr mouseMoved() override;

    static constexpr std::string_view HELP_ID = "route_following";
    static constexpr std::string_view POPUP_MENU = "follow_route_popup";

private:
    using ManualRouteState::ManualRouteState;
};

} // namespace marrowick::interaction
