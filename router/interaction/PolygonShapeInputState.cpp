/*
 * Turns the entered corners into a keepout area on the current layer. start opens the input with
 * its first corner, the base class gathers the others, and complete closes the outline, validates
 * it and returns to the previous state whether or not an area was made.
 */
#include "router/interaction/PolygonShapeInputState.h"

#include "router/geometry/SimplePolygonShape.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/KeepoutInsertion.h"

namespace marrowick::interaction {

std::shared_ptr<PolygonShapeInputState> PolygonShapeInputState::start(const geometry::RealPoint& point,
                                                                      StatePtr returnState,
                                                                      BoardController& controller,
                                                                      ActionLogFile* actionLog) {
    auto state = std::shared_ptr<PolygonShapeInputState>(
        new PolygonShapeInputState(std::move(returnState), controller, actionLog));
    // Written before addCorner, which logs the point itself, so the keyword stands ahead of its
    // first point.
    if (actionLog != nullptr) actionLog->writeKeyword(LoggedAction::POLYGON_INPUT);
    state->addCorner(point);
    return state;
}

void PolygonShapeInputState::showStatusHint() { message("polygon_hint"); }

StatePtr PolygonShapeInputState::complete() {
    // Has to come before the size check, since it may supply the third corner of a two-corner
    // input.
    closeCorners();
    bool created = false;
    const InteractiveSettings* settings = controller().getSettings();
    if (corners().size() >= 3 && settings != nullptr) {
        const geometry::SimplePolygonShapePtr polygon = geometry::SimplePolygonShape::fromPolygon(corners());
        // Corners that lie on one line give no two-dimensional shape and end in the failure
        // message.
        if (polygon && polygon->dimension() == 2 && !polygon->pieces().empty())
            created = KeepoutInsertion::insert(controller(), polygon, settings->getCurrentLayer());
    }
    message(created ? "keepout_created" : "keepout_failed");
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
    return returnState();
}

} // namespace marrowick::interaction
