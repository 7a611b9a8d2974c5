/*
 * Collects corners point by point into a convex outline and turns it into a keepout on the current
 * layer. Clicked and replayed points take the same path: the corner is added, then keepConvex
 * edits the base class's corner list until the newest corner turns left. On completion the closing
 * corners are trimmed before the border lines are built, and control goes to the return state
 * whether or not the insertion worked.
 */
#include "router/interaction/TileShapeInputState.h"

#include "router/board/AngleRule.h"
#include "router/geometry/Line.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/KeepoutInsertion.h"

namespace marrowick::interaction {

std::shared_ptr<TileShapeInputState> TileShapeInputState::start(const geometry::RealPoint& point,
                                                                StatePtr returnState, BoardController& controller,
                                                                ActionLogFile* actionLog) {
    auto state = std::shared_ptr<TileShapeInputState>(
        new TileShapeInputState(std::move(returnState), controller, actionLog));
    // The keyword has to come before the start point in the log, so it is written before addCorner
    // runs.
    if (actionLog != nullptr) actionLog->writeKeyword(LoggedAction::TILE_INPUT);
    state->addCorner(point);
    return state;
}

void TileShapeInputState::showStatusHint() { message("tile_hint"); }

StatePtr TileShapeInputState::mouseClicked(const geometry::RealPoint& point) {
    addCorner(point);
    keepConvex();
    controller().repaint();
    return self();
}

StatePtr TileShapeInputState::processLoggedPoint(const geometry::RealPoint& point) { return mouseClicked(point); }

// k counts the corners kept, and a collinear corner is dropped like a right turn. Under
// ORTHOGONAL_90, (0,0), (10,0), (10,10) and the newest (20,10) become (0,0), (20,0), (20,10): the
// third is overwritten, the second moves to x 20, and the next pass finds a left turn.
void TileShapeInputState::keepConvex() {
    std::vector<geometry::IntegerPoint>& corners = mutableCorners();
    if (corners.size() < 3) return;
    const auto rule = static_cast<board::AngleRule>(angleRuleOrdinal());
    const geometry::IntegerPoint newest = corners.back();
    std::size_t k = corners.size();
    while (k >= 3) {
        const geometry::IntegerPoint a = corners[k - 3];
        const geometry::IntegerPoint b = corners[k - 2];
        if (newest.sideOf(a, b) == geometry::LineSide::LEFT) break;
        // Under DIAGONAL_45 no corner moves; k just shrinks, so the resize takes off the newest
        // corner itself.
        if (rule != board::AngleRule::DIAGONAL_45) {
            corners[k - 2] = newest;
            if (rule == board::AngleRule::ORTHOGONAL_90) {
                // The edge into the moved corner stays axis-parallel.
                geometry::IntegerPoint& c = corners[k - 3];
                // With k == 3 no edge leads into c, so the start corner itself moves to the newest
                // x.
                if (k >= 4 && corners[k - 4].x == c.x)
                    c = geometry::IntegerPoint(c.x, newest.y);
                else
                    c = geometry::IntegerPoint(newest.x, c.y);
            }
        }
        --k;
    }
    corners.resize(k);
}

void TileShapeInputState::trimClosingCorners() {
    closeCorners();
    std::vector<geometry::IntegerPoint>& corners = mutableCorners();
    // A last corner on this side lies outside the first edge. Three corners are kept in any case,
    // the fewest that enclose an area.
    while (corners.size() > 3 && corners.back().sideOf(corners[1], corners[0]) == geometry::LineSide::LEFT)
        corners.pop_back();
}

StatePtr TileShapeInputState::complete() {
    trimClosingCorners();
    const std::vector<geometry::IntegerPoint>& outline = corners();
    bool created = false;
    if (outline.size() > 2) {
        std::vector<geometry::Line> lines;
        for (std::size_t i = 0; i < outline.size(); ++i)
            lines.emplace_back(outline[i], outline[(i + 1) % outline.size()]);
        const geometry::LineBoundedShapePtr shape = geometry::LineBoundedShape::fromBorderLines(std::move(lines));
        const InteractiveSettings* settings = controller().getSettings();
        if (shape && !shape->isEmpty() && shape->isBounded() && settings != nullptr)
            created = KeepoutInsertion::insert(controller(), shape, settings->getCurrentLayer());
    }
    message(created ? "keepout_created" : "keepout_failed");
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
    return returnState();
}

} // namespace marrowick::interaction
