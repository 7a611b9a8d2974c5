/*
 * Collects corners over an existing board area and replaces that area by one with an additional
 * hole. start creates the state and lets pickArea choose the area; without a suitable one no state
 * comes into being. Clicks then add corners, and complete closes the polygon, checks the shapes
 * and swaps the items under the board's write lock. The chosen item is kept between these events
 * without a lock, so complete has to check again that it is still on the board.
 */
#include "router/interaction/HoleInputState.h"

#include "router/board/CopperArea.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/geometry/Area.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/Circle.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/Shape.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"

namespace marrowick::interaction {

std::shared_ptr<HoleInputState> HoleInputState::start(const geometry::RealPoint& point, StatePtr returnState,
                                                      BoardController& controller, ActionLogFile* actionLog) {
    auto state =
        std::shared_ptr<HoleInputState>(new HoleInputState(std::move(returnState), controller, actionLog));
    if (!state->pickArea(point)) return nullptr;
    return state;
}

void HoleInputState::showStatusHint() { message("hole_hint"); }

bool HoleInputState::pickArea(const geometry::RealPoint& point) {
    const board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = controller().getSettings();
    if (board == nullptr || settings == nullptr) return false;
    board::ItemSet found;
    {
        // The read lock covers just the search; the found set holds shared pointers, so the items
        // outlive it.
        const auto lock = board->readLock();
        const board::ItemKindFilter filter = board::ItemKindFilter::keepoutsAndCopperAreas();
        found = board->pickItems(point.round(), settings->getCurrentLayer(), &filter);
    }
    if (found.size() != 1) {
        message("hole_no_single_area");
        return false;
    }
    auto area = std::dynamic_pointer_cast<board::KeepoutArea>(*found.begin());
    if (!area) {
        message("hole_not_an_area");
        return false;
    }
    // A circle is refused at once, since complete can only cut holes into areas with a polygonal
    // border and the corners would be drawn in vain.
    if (std::dynamic_pointer_cast<const geometry::Circle>(area->getArea())) {
        message("hole_in_circle");
        return false;
    }
    // The area of a component is placed with it: a hole drawn on the board
    // would lose that placement.
    if (area->getComponentNo() > 0) {
        message("hole_in_component_area");
        return false;
    }
    areaItem_ = std::move(area);
    // The keyword has to reach the log before addCorner deals with the first point, so that a
    // replay knows which state the point belongs to.
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::HOLE_INPUT);
    addCorner(point);
    return true;
}

StatePtr HoleInputState::mouseClicked(const geometry::RealPoint& point) {
    if (!areaItem_) return returnState();
    if (areaItem_->getArea()->contains(geometry::Point(point.round()))) addCorner(point);
    return self();
}

StatePtr HoleInputState::complete() {
    if (!areaItem_) return returnState();
    closeCorners();
    board::RouterBoard* board = controller().getBoard();
    bool created = false;
    if (board != nullptr && corners().size() >= 3) {
        const geometry::AreaPtr old = areaItem_->getArea();
        const geometry::ShapePtr border = old->border();
        std::vector<geometry::ShapePtr> holes = old->holes();
        // Stays true only if the border and each existing hole are polygonal; a single hole of
        // another shape makes the whole operation fail.
        bool polygonal = std::dynamic_pointer_cast<const geometry::PolygonalShape>(border) != nullptr;
        for (const geometry::ShapePtr& hole : holes)
            polygonal = polygonal && std::dynamic_pointer_cast<const geometry::PolygonalShape>(hole) != nullptr;
        const geometry::SimplePolygonShapePtr hole = geometry::SimplePolygonShape::fromPolygon(corners());
        // Dimension 2 rules out corners that span no surface, for example three on one line.
        if (polygonal && hole && hole->dimension() == 2 && !hole->pieces().empty()) {
            holes.push_back(hole);
            const geometry::AreaPtr area = geometry::AreaWithHoles::create(border, std::move(holes));
            const auto lock = board->writeLock();
            // The item may have been removed since it was picked; then nothing is changed and the
            // failure message appears.
            if (areaItem_->isOnBoard()) {
                // Observers are switched on, and later off, only if they were not active before,
                // so a surrounding operation that already uses them keeps them.
                const bool observersActivated = !board->observerActive();
                if (observersActivated) board->activateObserver();
                // The undo level comes before the removal, so that one undo step brings the old
                // area back and takes the new one away.
                board->newSnapshot();
                board->removeItem(areaItem_);
                // The area keeps its kind: a copper area its nets, a via
                // keepout its rule.
                const int layer = areaItem_->firstLayer();
                // The removed item is still held by areaItem_, so its layer, clearance class and
                // nets can be read for the replacement.
                const int cls = areaItem_->getClearanceClass();
                if (areaItem_->type() == board::ItemType::COPPER_AREA) {
                    const auto& copper = static_cast<const board::CopperArea&>(*areaItem_);
                    board->createCopperArea(area, layer, copper.nets(), cls, board::LockLevel::NOT_LOCKED,
                                            copper.isObstacle());
                } else if (areaItem_->type() == board::ItemType::VIA_KEEPOUT) {
                    board->createViaKeepout(area, layer, cls, board::LockLevel::NOT_LOCKED);
                } else {
                    board->createKeepout(area, layer, cls, board::LockLevel::NOT_LOCKED);
                }
                if (observersActivated) board->deactivateObserver();
                created = true;
            }
        }
    }
    message(created ? "hole_created" : "hole_failed");
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
    return returnState();
}

} // namespace marrowick::interaction
