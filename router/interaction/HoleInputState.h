#pragma once

#include "router/board/KeepoutArea.h"
#include "router/interaction/PolygonInputState.h"

namespace marrowick::interaction {

// A hole cut into the area item under the start point: corners inside the
// area are taken, the polygon of them becomes a further hole.
class HoleInputState final : public PolygonInputState {
public:
    // Null when there is not exactly one suitable area at the point; logs
    // HOLE_INPUT and the point once the area was found.
    static std::shared_ptr<HoleInputState> start(const geometry::RealPoint& point, StatePtr returnState,
                                                 BoardController& controller, ActionLogFile* actionLog);

    // The area with the new hole replaces the old one, or the failure
    // message; COMPLETE logged in either case.
    StatePtr complete() override;
    void showStatusHint() override;
    // A point inside the area is a corner; one outside is ignored.
    StatePtr mouseClicked(const geometry::RealPoint& point) override;

    // Takes the one area item at the point; false (a message) otherwise.
    bool pickArea(const geometry::RealPoint& point);

private:
    using PolygonInputState::PolygonInputState;

    std::shared_ptr<board::KeepoutArea> areaItem_;
};

} // namespace marrowick::interaction
