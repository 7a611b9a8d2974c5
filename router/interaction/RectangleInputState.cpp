/*
 * Collects the two corners of a dragged rectangle and turns them into an axis-aligned box. The
 * first corner is fixed once, while the second follows the mouse at each drawing until
 * takeSecondCorner settles it. A derived state's complete should call takeSecondCorner before box,
 * since box uses whatever corner was stored last.
 */
#include "router/interaction/RectangleInputState.h"

#include "router/board/output/DrawingContext.h"
#include "router/geometry/AxisBox.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"

#include <algorithm>

namespace marrowick::interaction {

namespace {

constexpr board::Colour RECTANGLE_COLOUR{255, 255, 255};

} // namespace

StatePtr RectangleInputState::mouseDragged(const geometry::RealPoint& point) {
    // Later drags leave the corner alone and only ask for a repaint; drawing then fetches the
    // mouse position itself.
    if (!corner1_) {
        corner1_ = point;
        if (actionLog() != nullptr) actionLog()->writePoint(point);
    }
    controller().repaint();
    return self();
}

StatePtr RectangleInputState::mouseReleased() {
    // Cleared before complete, so that a message set while completing stays visible.
    controller().statusBar().setMessage("");
    return complete();
}

void RectangleInputState::takeSecondCorner() {
    corner2_ = controller().getMousePosition();
    if (actionLog() != nullptr) actionLog()->writePoint(corner2_);
}

std::optional<geometry::AxisBox> RectangleInputState::box() const {
    if (!corner1_ || !corner2_) return std::nullopt;
    const geometry::IntegerPoint a = corner1_->round();
    const geometry::IntegerPoint b = corner2_->round();
    // Sorting the coordinates lets the user drag in any direction: corners (30, 5) and (10, 20)
    // give the box from (10, 5) to (30, 20).
    return geometry::AxisBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void RectangleInputState::draw(board::Graphics* graphics) {
    // The comparison with this prevents endless recursion when a state is its own return state.
    if (StatePtr back = returnState(); back && back.get() != this) back->draw(graphics);
    drawRectangle(graphics);
}

void RectangleInputState::drawRectangle(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (!corner1_ || context == nullptr) return;
    corner2_ = controller().getMousePosition();
    context->drawRectangle(*corner1_, *corner2_, 1.0, RECTANGLE_COLOUR, graphics, 1.0);
}

} // namespace marrowick::interaction
