/*
 * Carries an item along with the pointer in single steps, each tried as a component move from the
 * last accepted pointer position. dragTo turns the pointer position into a vector, looks for a
 * move the board can make, and performs it under the board's write lock. The first move that can
 * be made calls beginChange, and started_ then tells mouseReleased whether there are nets to
 * refresh. startPoint_ links the steps, as each vector is measured from it.
 */
#include "router/interaction/ItemDraggingState.h"

#include "router/board/ComponentMove.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractiveRoute.h"
#include "router/interaction/InteractiveSettings.h"

#include <cmath>
#include <set>

namespace marrowick::interaction {

std::shared_ptr<ItemDraggingState> ItemDraggingState::create(board::BoardItemPtr item,
                                                             const geometry::RealPoint& point, StatePtr returnState,
                                                             BoardController& controller, ActionLogFile* actionLog) {
    return std::shared_ptr<ItemDraggingState>(
        new ItemDraggingState(std::move(item), point, std::move(returnState), controller, actionLog));
}

// Gives self() while the drag goes on, also when a step is refused or the item is locked, and
// returnState() when a move found possible still fails while it is carried out.
StatePtr ItemDraggingState::dragTo(const geometry::RealPoint& point) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    const InteractiveSettings& settings = *c.getSettings();
    geometry::IntegerPoint p = point.round();
    const geometry::IntegerPoint s = startPoint_.round();
    const board::AngleRule rule = board.rules().angleRule();
    if (rule == board::AngleRule::ORTHOGONAL_90) p = p.orthogonalProjection(s);
    else if (rule == board::AngleRule::DIAGONAL_45) p = p.octilinearProjection(s);
    // startPoint_ stays as it is here, so pointer movements too small for a step of their own add
    // up until the rounded and projected position differs.
    if (p == s) return self();
    if (item_->isUserLocked()) {
        c.statusBar().setMessage(editingTexts().text(c.getLocale(), "item_locked"));
        return self();
    }
    const auto lock = board.writeLock();
    geometry::IntegerVector v = p.difference(s);
    const board::PushLimits limits{99, 5, 0};
    std::optional<board::ComponentMove> move;
    move.emplace(board, *item_, v, limits);
    if (!move->isValid() || !move->canMove()) {
        const double length = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
        const double maximum = 2.0 * board.getValue10000();
        move.reset();
        // A long step that was refused gets one second try in the same direction, cut to the
        // maximum length. With a maximum of 20, a vector (30, 40) has length 50 and factor 0.4,
        // which gives (12, 16). A short step is not tried again.
        if (length > maximum) {
            const double factor = maximum / length;
            v = geometry::IntegerVector(static_cast<std::int32_t>(std::lround(v.x * factor)),
                                        static_cast<std::int32_t>(std::lround(v.y * factor)));
            move.emplace(board, *item_, v, limits);
            if (!move->isValid() || !move->canMove()) move.reset();
        }
    }
    if (!move) {
        // The item stays, but the next step is measured from here, so the blocked distance is not
        // asked for again.
        startPoint_ = point;
        return self();
    }
    // Reached only once a possible move was found, so a drag blocked from the start never calls
    // beginChange.
    if (!started_) beginChange(LoggedAction::DRAG_ITEM);
    const int radius = settings.getTightenRadius();
    const board::TidyOptions tidy = radius == InteractiveRoute::NO_TIGHTEN_LIMIT
                                        ? board::TidyOptions::wholeArea(settings.getInsertTuning())
                                        : board::TidyOptions::within(radius, settings.getInsertTuning());
    if (!move->move(tidy)) return returnState();
    c.repaint();
    startPoint_ = point;
    return self();
}

StatePtr ItemDraggingState::mouseReleased() {
    BoardController& c = controller();
    stopObservers();
    logComplete();
    if (started_) {
        std::set<int> nets;
        {
            const auto lock = c.getBoard()->readLock();
            // Every member of a component has moved with the item, so the nets of all of them are
            // collected; the set keeps a net shared by several members from being added twice.
            if (item_->getComponentNo() > 0) {
                for (const board::BoardItemPtr& member : c.getBoard()->itemsOfComponent(item_->getComponentNo()))
                    nets.insert(member->nets().begin(), member->nets().end());
            } else {
                nets.insert(item_->nets().begin(), item_->nets().end());
            }
        }
        for (const int net : nets) c.addRatsNestNet(net);
    } else {
        c.showRatsNest();
    }
    c.statusBar().setMessage(editingTexts().text(c.getLocale(), "drag_ended"));
    return returnState();
}

void ItemDraggingState::showStatusHint() {
    controller().statusBar().setMessage(editingTexts().text(controller().getLocale(), "drag_hint"));
}

} // namespace marrowick::interaction
