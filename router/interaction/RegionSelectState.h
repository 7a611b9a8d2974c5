#pragma once

#include "router/interaction/RectangleInputState.h"

namespace marrowick::interaction {

// A rectangle whose items become a selection: added to the selection that
// started it, or a new selection that returns where the region would have.
class RegionSelectState final : public RectangleInputState {
public:
    // Logs nothing: whoever starts a region logs REGION_SELECT and the first
    // corner. Without a corner the first drag gives it.
    static std::shared_ptr<RegionSelectState> create(std::optional<geometry::RealPoint> corner,
                                                     StatePtr returnState, BoardController& controller,
                                                     ActionLogFile* actionLog);

    // The second corner (logged) closes the region; the items in it are
    // selected. Nothing but the return state while the controller is busy.
    StatePtr complete() override;
    // The items of the box that the selection filter takes, on the current
    // layer or on every visible layer; the return state becomes the
    // selection.
    void selectRegion();

private:
    using RectangleInputState::RectangleInputState;
};

} // namespace marrowick::interaction
