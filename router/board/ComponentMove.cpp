/*
 * Moves a component with its items, or one item that has no component, by a vector in two phases.
 * The constructor gathers the items, refuses what cannot be dragged and sorts the rest by how far
 * ahead they lie; canMove and move then walk that one list, so both take the items in the same
 * order. Drilled items go through the pushing code, the others are shifted as they are. canMove
 * has to succeed first, because move does not repeat its checks on the step length.
 */
#include "router/board/ComponentMove.h"

#include "router/board/DrilledItem.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/TimeBudget.h"

#include <algorithm>

namespace marrowick::board {

namespace {

// Where an item stands for the order of the move: a drilled item's centre,
// otherwise the middle of its bounding box.
geometry::RealPoint positionOf(const BoardItem& item) {
    if (item.isDrilledItem()) return static_cast<const DrilledItem&>(item).getCentreApprox();
    return item.boundingBox().centre();
}

} // namespace

ComponentMove::ComponentMove(RouterBoard& board, BoardItem& item, geometry::IntegerVector moveVector,
                             const PushLimits& limits)
    : moveVector_(moveVector), limits_(limits), board_(&board) {
    if (item.getBoard() != board_ || !item.isOnBoard()) {
        valid_ = false;
        return;
    }
    ItemList items;
    if (item.getComponentNo() > 0) {
        items = board_->itemsOfComponent(item.getComponentNo());
        // The lookup can yield null; the items then still move, but no placement moves with them.
        component_ = board_->components().get(item.getComponentNo());
    } else {
        items.push_back(item.sharedItem());
    }
    std::vector<geometry::RealPoint> centres;
    for (const BoardItemPtr& member : items) {
        if (member->isUserLocked()) {
            valid_ = false;
            return;
        }
        if (member->isDrilledItem()) {
            centres.push_back(static_cast<const DrilledItem&>(*member).getCentreApprox());
        } else if (!member->isKeepoutFamily() && member->type() != ItemType::COMPONENT_OUTLINE) {
            valid_ = false;
            return;
        }
    }

    // The reference point: the mean of the drilled items' centres; without
    // drilled items the component's location, or the first item's position.
    geometry::RealPoint reference;
    if (!centres.empty()) {
        geometry::RealPoint sum;
        for (const geometry::RealPoint& centre : centres) sum = sum.add(centre);
        const double count = static_cast<double>(centres.size());
        // Rounded to the integer grid like the item positions below, so that both ends of each
        // offset are whole numbers.
        reference = geometry::RealPoint(sum.x / count, sum.y / count).round().toFloat();
    } else if (component_ && component_->getLocation()) {
        reference = geometry::RealPoint(*component_->getLocation());
    } else if (!items.empty()) {
        reference = positionOf(*items.front()).round().toFloat();
    }
    const geometry::RealPoint vector = moveVector_.toFloat();
    steps_.reserve(items.size());
    for (const BoardItemPtr& member : items) {
        const geometry::RealPoint position = positionOf(*member).round().toFloat();
        // The key is the dot product of this offset with the move. With the reference at (0, 0)
        // and a move of (10, 0), an item at (50, 0) gets -500 and one at (-50, 0) gets 500, so the
        // front item goes first and makes room for those behind it.
        const geometry::RealPoint offset = reference.difference(position);
        steps_.push_back({member, offset.x * vector.x + offset.y * vector.y});
    }
    // Stable, so that items with equal keys keep the order in which they were gathered.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const MoveStep& a, const MoveStep& b) { return a.compareTo(b) < 0; });
}

bool ComponentMove::canMove() const {
    if (!valid_) return false;
    // One budget spans all drilled items; it is not renewed for each of them.
    const geometry::TimeBudget budget(CHECK_TIME_LIMIT_MS, board_->clock());
    ItemSet moved;
    const double length = moveVector_.length();
    for (const MoveStep& step : steps_) {
        if (step.item->isDrilledItem()) {
            auto& drilled = static_cast<DrilledItem&>(*step.item);
            // Pushing works on steps shorter than the smallest pad.
            if (length >= drilled.minPadExtent()) return false;
            if (!ViaPushHelper::canMoveDrilledItem(drilled, moveVector_, limits_.traceDepth, limits_.viaDepth, &moved,
                                                   *board_, &budget))
                return false;
        } else if (!board_->canMoveItem(*step.item, moveVector_, &moved)) {
            return false;
        }
    }
    return true;
}

bool ComponentMove::move(const TidyOptions& tidy) {
    if (!valid_) return false;
    // The placement moves before the items. A pin derives its centre and pads from it, so a pin
    // queried too early would store the old position.
    if (component_) board_->components().moveBy(component_->no(), moveVector_);
    for (const MoveStep& step : steps_) {
        if (!step.item->isDrilledItem()) {
            step.item->translateBy(moveVector_);
            continue;
        }
        // Each drilled item gets a fresh tidy-up limit, so the time for the whole move grows with
        // their number.
        if (!board_->moveDrilledItemWithPush(static_cast<DrilledItem&>(*step.item), moveVector_, limits_,
                                             tidy.withTimeLimit(TIDY_TIME_LIMIT_MS))) {
            // The placement goes back; the items moved so far are the
            // caller's to undo.
            if (component_) board_->components().moveBy(component_->no(), moveVector_.negate());
            return false;
        }
    }
    return true;
}

} // namespace marrowick::board
