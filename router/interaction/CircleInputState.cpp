/*
 * Fixes the centre at the start and carries one changing value, radius_, up to the moment the
 * keepout is made. draw, mouseClicked and processLoggedPoint each measure it afresh from the
 * centre, so the last of them to run before complete decides the size. complete rounds the radius,
 * picks the outline from the board's angle rule and hands it to KeepoutInsertion. Control then
 * goes back to the return state whether or not a keepout came of it.
 */
#include "router/interaction/CircleInputState.h"

#include "router/board/AngleRule.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/OctagonBox.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/KeepoutInsertion.h"

#include <cmath>

namespace marrowick::interaction {

namespace {

constexpr board::Colour CIRCLE_COLOUR{255, 255, 255};

} // namespace

// The constructor is private, which std::make_shared cannot reach, so the object is built with
// new.
std::shared_ptr<CircleInputState> CircleInputState::start(const geometry::RealPoint& centre, StatePtr returnState,
                                                          BoardController& controller, ActionLogFile* actionLog) {
    controller.discardRatsNest();
    auto state = std::shared_ptr<CircleInputState>(
        new CircleInputState(centre, std::move(returnState), controller, actionLog));
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::CIRCLE_INPUT, centre);
    return state;
}

void CircleInputState::message(std::string_view key) {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), key));
}

void CircleInputState::showStatusHint() { message("circle_hint"); }

void CircleInputState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr) return;
    // Kept in the member and not in a local, so that a complete without a click takes the size
    // last drawn.
    radius_ = centre_.distance(controller().getMousePosition());
    context->drawCircle(centre_, radius_, 300.0, CIRCLE_COLOUR, graphics, 1.0);
}

// Leaves radius_ alone: draw measures it from the mouse position.
StatePtr CircleInputState::mouseMoved() {
    BoardController& c = controller();
    c.statusBar().showMousePosition(c.toUserUnits(c.getMousePosition()));
    c.repaint();
    return self();
}

StatePtr CircleInputState::processLoggedPoint(const geometry::RealPoint& point) {
    radius_ = centre_.distance(point);
    return self();
}

StatePtr CircleInputState::mouseClicked(const geometry::RealPoint& point) {
    // Logged ahead of the COMPLETE keyword, the order in which processLoggedPoint and complete
    // need them.
    if (actionLog() != nullptr) actionLog()->writePoint(point);
    // Without a window nothing was drawn that took the radius to the mouse.
    radius_ = centre_.distance(point);
    return complete();
}

StatePtr CircleInputState::complete() {
    bool created = false;
    const board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = controller().getSettings();
    // Rounds to the nearest whole number, halves upwards: 12.5 becomes 13, while 0.4 becomes 0 and
    // is refused below.
    const double r = std::floor(radius_ + 0.5);
    // The upper bound lies below the largest 32-bit integer, 2147483647, so the cast cannot
    // overflow. A radius that is not a number fails the comparisons and ends in the failure
    // message.
    if (board != nullptr && settings != nullptr && radius_ > 0.0 && r >= 1.0 && r < 1.0e9) {
        const geometry::Circle circle(centre_.round(), static_cast<std::int32_t>(r));
        geometry::AreaPtr shape;
        switch (board->rules().angleRule()) {
        case board::AngleRule::ORTHOGONAL_90:
            shape = std::make_shared<const geometry::AxisBox>(circle.boundingBox());
            break;
        case board::AngleRule::DIAGONAL_45:
            shape = std::make_shared<const geometry::OctagonBox>(circle.boundingOctagon());
            break;
        default:
            shape = std::make_shared<const geometry::Circle>(circle);
            break;
        }
        created = KeepoutInsertion::insert(controller(), shape, settings->getCurrentLayer());
    }
    message(created ? "keepout_created" : "keepout_failed");
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
    controller().repaint();
    return returnState();
}

} // namespace marrowick::interaction
