/*
 * Adds per-corner undo and a live preview to the manual route. A click takes a snapshot and then
 * lets the base class place the corner; between clicks each mouse move offers the route the
 * position to snap to and asks for a repaint. Drawing puts a band from the route's end to the
 * mouse on top of what the base class paints.
 */
#include "router/interaction/PointRouteState.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"

namespace marrowick::interaction {

std::shared_ptr<PointRouteState> PointRouteState::create(StatePtr returnState, BoardController& controller,
                                                         ActionLogFile* actionLog) {
    return std::shared_ptr<PointRouteState>(new PointRouteState(std::move(returnState), controller, actionLog));
}

StatePtr PointRouteState::addCornerAt(const geometry::RealPoint& point) {
    // The snapshot precedes the corner, so undo returns to the route without it. The inner block
    // gives up the write lock before the base class call.
    board::RouterBoard& board = *controller().getBoard();
    {
        // Every corner is an undo level of its own.
        const auto lock = board.writeLock();
        board.newSnapshot();
    }
    return ManualRouteState::addCornerAt(point);
}

StatePtr PointRouteState::mouseMoved() {
    // Names InteractionState directly, so a mouseMoved of ManualRouteState would be bypassed.
    InteractionState::mouseMoved();
    if (route() != nullptr) {
        const auto lock = controller().getBoard()->writeLock();
        // route() hands out a const pointer; the cast lets the snap change the route, which is why
        // the write lock is held.
        const_cast<InteractiveRoute*>(route())->snapToTarget(controller().getMousePosition());
    }
    controller().repaint();
    return self();
}

void PointRouteState::draw(board::Graphics* graphics) {
    ManualRouteState::draw(graphics);
    const board::DrawingContext* context = controller().getDrawingContext();
    const InteractiveRoute* r = route();
    // The check for empty nets protects the calls of front() below.
    if (context == nullptr || r == nullptr || r->nets().empty() || graphics == nullptr) return;
    const board::RouterBoard& board = r->getBoard();
    const int layer = r->getLayer();
    const double halfWidth = controller().getTraceHalfWidth(r->nets().front(), layer);
    const geometry::RealPoint band[2] = {geometry::RealPoint(r->getEnd()), controller().getMousePosition()};
    const board::ItemColourTable::ColoursPtr colours = context->getTraceColours(false);
    // Without a colour table, or with a layer beyond its end, the band is passed on with no
    // colour.
    const std::optional<board::Colour> colour =
        colours && layer < static_cast<int>(colours->size()) ? std::optional((*colours)[static_cast<std::size_t>(layer)])
                                                              : std::nullopt;
    context->drawLines(band, halfWidth, colour, graphics, 0.5);
    const int clearance = board.clearanceValue(controller().getTraceClearanceClass(r->nets().front()),
                                               controller().getTraceClearanceClass(r->nets().front()), layer);
    // A fainter, wider band shows the room needed to a neighbour of the same clearance class: half
    // width 100 and clearance 50 give a half width of 150.
    context->drawLines(band, halfWidth + clearance, context->getHighlightColour(), graphics, 0.1);
}

} // namespace marrowick::interaction
