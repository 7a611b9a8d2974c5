/*
 * Lets the user span a rectangle and zooms the view to it. The start logs the keyword and, if
 * known, the first corner; completion takes the second corner, zooms and goes to the return state.
 */
#include "router/interaction/ZoomBoxState.h"

#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"

namespace marrowick::interaction {

std::shared_ptr<ZoomBoxState> ZoomBoxState::start(std::optional<geometry::RealPoint> corner, StatePtr returnState,
                                                  BoardController& controller, ActionLogFile* actionLog) {
    auto state =
        std::shared_ptr<ZoomBoxState>(new ZoomBoxState(corner, std::move(returnState), controller, actionLog));
    if (actionLog != nullptr) {
        actionLog->writeKeyword(LoggedAction::ZOOM_REGION);
        // Without a corner only the keyword is logged at this point.
        if (corner) actionLog->writePoint(corner);
    }
    controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "zoom_hint"));
    return state;
}

StatePtr ZoomBoxState::complete() {
    takeSecondCorner();
    zoomToRectangle();
    return returnState();
}

void ZoomBoxState::zoomToRectangle() {
    // Either corner may still be missing at completion; the view then stays as it is. The corners
    // are board points, so they are converted to screen points for the view.
    if (!corner1() || !corner2()) return;
    BoardController& c = controller();
    c.view().zoomToRectangle(c.toScreen(*corner1()), c.toScreen(*corner2()));
}

} // namespace marrowick::interaction
