#pragma once

#include "router/interaction/ModeState.h"

namespace marrowick::interaction {

// The mode in which pressing the mouse button starts dragging what lies
// under it.
class DragModeState final : public ModeState {
public:
    static std::shared_ptr<DragModeState> create(BoardController& controller, ActionLogFile* actionLog);

    StatePtr mousePressed(const geometry::RealPoint& point) override;
    std::string_view getHelpId() const override { return HELP_ID; }

    static constexpr std::string_view HELP_ID = "drag_mode";

private:
    using ModeState::ModeState;
};

} // namespace marrowick::interaction
