#pragma once

#include "router/interaction/ModeState.h"

namespace marrowick::interaction {

// The mode in which a click starts an interactive route.
class RouteModeState final : public ModeState {
public:
    static std::shared_ptr<RouteModeState> create(BoardController& controller, ActionLogFile* actionLog);

    StatePtr mouseClicked(const geometry::RealPoint& point) override;
    void showStatusHint() override;
    std::string_view getHelpId() const override { return HELP_ID; }

    static constexpr std::string_view HELP_ID = "route_mode";

private:
    using ModeState::ModeState;
};

} // namespace marrowick::interaction
