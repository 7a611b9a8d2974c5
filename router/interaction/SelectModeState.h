#pragma once

#include "router/interaction/ModeState.h"

namespace marrowick::interaction {

// The mode every board starts in: a click selects the items at the point,
// a drag starts a region selection.
class SelectModeState final : public ModeState {
public:
    static std::shared_ptr<SelectModeState> create(BoardController& controller, ActionLogFile* actionLog);

    StatePtr mouseClicked(const geometry::RealPoint& point) override { return selectItemsAt(point); }
    StatePtr mouseDragged(const geometry::RealPoint& point) override;
    void showStatusHint() override;
    std::string_view getHelpId() const override { return HELP_ID; }

    static constexpr std::string_view HELP_ID = "select_mode";

private:
    using ModeState::ModeState;
};

} // namespace marrowick::interaction
