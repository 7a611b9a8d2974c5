/*
 * Collects the corners of a shape and previews them as an open line. Clicks and logged points take
 * the same path through addCorner, which snaps each point against the corner before it, so the
 * order of entry shapes the result. Mouse moves only shift the end of the rubber band. A subclass
 * calls closeCorners once the input is finished and then reads the corners.
 */
#include "router/interaction/PolygonInputState.h"

#include "router/board/AngleRule.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"

namespace marrowick::interaction {

namespace {

constexpr board::Colour POLYGON_COLOUR{255, 255, 255};

} // namespace

PolygonInputState::PolygonInputState(StatePtr returnState, BoardController& controller, ActionLogFile* actionLog)
    : InteractionState(std::move(returnState), controller, actionLog) {
    controller.discardRatsNest();
}

// Without a board the rule is ANY_ANGLE, which means no snapping. Callers cast the number back to
// AngleRule, so ordinal has to agree with the enum's own values.
int PolygonInputState::angleRuleOrdinal() const {
    const board::RouterBoard* board = controller().getBoard();
    return board != nullptr ? board::ordinal(board->rules().angleRule()) : board::ordinal(board::AngleRule::ANY_ANGLE);
}

void PolygonInputState::message(std::string_view key) {
    controller().statusBar().setMessage(stateTexts().text(controller().getLocale(), key));
}

geometry::IntegerPoint PolygonInputState::snapCorner(geometry::IntegerPoint point) const {
    // The first corner has nothing to align with and is taken as it is.
    if (corners_.empty()) return point;
    const geometry::IntegerPoint last = corners_.back();
    switch (static_cast<board::AngleRule>(angleRuleOrdinal())) {
    case board::AngleRule::ORTHOGONAL_90:
        return point.orthogonalProjection(last);
    case board::AngleRule::DIAGONAL_45:
        return point.octilinearProjection(last);
    default:
        return point;
    }
}

void PolygonInputState::addCorner(const geometry::RealPoint& point) {
    corners_.push_back(snapCorner(point.round()));
    controller().repaint();
    // The log gets the raw point, not the snapped one; processLoggedPoint sends it through
    // addCorner, which snaps it again.
    if (actionLog() != nullptr) actionLog()->writePoint(point);
}

StatePtr PolygonInputState::mouseClicked(const geometry::RealPoint& point) {
    addCorner(point);
    return self();
}

StatePtr PolygonInputState::processLoggedPoint(const geometry::RealPoint& point) {
    addCorner(point);
    return self();
}

StatePtr PolygonInputState::mouseMoved() {
    BoardController& c = controller();
    c.statusBar().showMousePosition(c.toUserUnits(c.getMousePosition()));
    // Snapped in the same way as a click, so the band ends where a click at this position would
    // put the corner.
    rubberBandEnd_ = geometry::RealPoint(snapCorner(c.getMousePosition().round()));
    c.repaint();
    return self();
}

// The added corner lies between the last and the first. Two corners can thus become three, enough
// for an area, while under the free angle rule two stay two and the closing edge is left straight.
void PolygonInputState::closeCorners() {
    if (corners_.size() < 2) return;
    const geometry::IntegerPoint last = corners_.back();
    const geometry::IntegerPoint first = corners_.front();
    std::optional<geometry::IntegerPoint> corner;
    switch (static_cast<board::AngleRule>(angleRuleOrdinal())) {
    case board::AngleRule::ORTHOGONAL_90:
        corner = last.orthogonalCorner(first, true);
        break;
    case board::AngleRule::DIAGONAL_45:
        corner = last.octilinearCorner(first, true);
        break;
    default:
        break;
    }
    if (corner) corners_.push_back(*corner);
}

void PolygonInputState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr || corners_.empty()) return;
    std::vector<geometry::RealPoint> points;
    // One place more than there are corners, for the end of the rubber band.
    points.reserve(corners_.size() + 1);
    for (const geometry::IntegerPoint& corner : corners_) points.emplace_back(corner);
    // The band is absent until the mouse has moved once; the closing edge back to the first corner
    // is not drawn.
    if (rubberBandEnd_) points.push_back(*rubberBandEnd_);
    context->drawLines(points, 300.0, POLYGON_COLOUR, graphics, 0.5);
}

} // namespace marrowick::interaction
