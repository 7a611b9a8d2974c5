/*
 * Carries a move from the choice of the items to their return to the board. The static start
 * widens the selection to whole components, checks the contacts and builds the state only if
 * nothing refuses. The constructor takes a snapshot, removes the items and keeps copies, and from
 * then on the component table and the copies must change together, which moveTo and transform
 * ensure under the write lock. Both refresh the violations, which decide whether complete may
 * insert the copies. Both complete and cancel rebuild the rats nest of the touched nets and
 * release the observers.
 */
#include "router/interaction/MoveItemsState.h"

#include "router/board/ClearanceBreach.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardUndo.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SelectedItemsState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace marrowick::interaction {

namespace {

// The nearest multiple of the grid; the value itself for a grid below 1.
std::int64_t onGrid(std::int64_t value, int grid) {
    if (grid < 1) return value;
    // Halves round away from zero: with a grid of 10, 1007 gives 1010, 15 gives 20 and -15 gives
    // -20.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(value) / grid)) * grid;
}

} // namespace

// Works in two passes. The first replaces each item of a component by all items of that component;
// the second looks at the contacts of the widened set and either refuses or collects them as
// followers. The board is not changed here, so a refusal has nothing to undo.
StatePtr MoveItemsState::start(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr currentState,
                               BoardController& controller, ActionLogFile* actionLog) {
    BoardStatusBar& status = controller.statusBar();
    const board::Locale& locale = controller.getLocale();
    if (items.empty()) {
        status.setMessage(editingTexts().text(locale, "nothing_selected"));
        return nullptr;
    }
    board::RouterBoard& board = *controller.getBoard();
    const InteractiveSettings& settings = *controller.getSettings();
    board::ItemSet moveSet;
    std::vector<int> components;
    int gridComponent = 0;
    {
        const auto lock = board.readLock();
        for (const board::BoardItemPtr& item : items) {
            const int no = item->getComponentNo();
            // Numbers below 1 mean that the item belongs to no component, so it moves on its own.
            if (no < 1) {
                moveSet.insert(item);
                continue;
            }
            if (no > board.components().count() || !board.components().get(no)) {
                geometry::Diagnostics::line("Move: component " + std::to_string(no) + " is not in the table");
                return nullptr;
            }
            // The first component met becomes the one whose origin is held on the grid. The others
            // keep their distance to it, since every component gets the same vector.
            if (gridComponent == 0 && settings.getComponentGridX() >= 1) gridComponent = no;
            // Several selected items can belong to one component; its number is listed once, or
            // moveBy would shift it twice per mouse move.
            if (std::find(components.begin(), components.end(), no) != components.end()) continue;
            components.push_back(no);
            for (const board::BoardItemPtr& member : board.itemsOfComponent(no)) moveSet.insert(member);
        }
    }
    board::ItemSet locked;
    board::ItemSet offending;
    board::ItemSet followers;
    bool refused = false;
    for (const board::BoardItemPtr& item : moveSet) {
        if (item->isUserLocked()) {
            status.setMessage(editingTexts().text(locale, "locked_item"));
            locked.insert(item);
            offending.insert(item);
            refused = true;
            continue;
        }
        bool refusing = false;
        for (const board::BoardItemPtr& contact : item->normalContacts()) {
            // Copper areas neither block the move nor come along; a moved item simply leaves them.
            if (contact->isCopperArea()) continue;
            if (!refusing) {
                const int no = contact->getComponentNo();
                if (contact->isUserLocked()) {
                    locked.insert(contact);
                    // Once set, the flag stays for the rest of this item's contacts, so the later
                    // ones land in the offending set too and not among the followers.
                    refusing = true;
                } else if (no > 0 && std::find(components.begin(), components.end(), no) == components.end()) {
                    refusing = true;
                }
            }
            if (refusing)
                offending.insert(contact);
            else
                followers.insert(contact);
        }
        refused = refused || refusing;
    }
    if (refused) {
        if (auto* selection = dynamic_cast<SelectedItemsState*>(currentState.get())) {
            // Locked items take precedence: if there are any, only they join the selection and the
            // message names them. Otherwise the contacts that tie the move to staying parts are
            // added.
            selection->addItems(locked.empty() ? offending : locked);
            status.setMessage(editingTexts().text(locale, locked.empty() ? "fixed_connection" : "locked_items"));
        }
        return nullptr;
    }
    // Followers may already be in the set, for instance traces that were selected themselves; the
    // set keeps them once.
    moveSet.insert(followers.begin(), followers.end());
    StatePtr back = currentState ? currentState->returnState() : nullptr;
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new.
    return std::shared_ptr<MoveItemsState>(new MoveItemsState(point, moveSet, std::move(components), gridComponent,
                                                              std::move(back), controller, actionLog));
}

// Runs only after start has accepted the move, so a refused move leaves no MOVE_START in the log.
// Both positions begin at the rounded start point, which makes the first mouse move relative to
// it.
MoveItemsState::MoveItemsState(const geometry::RealPoint& point, const board::ItemSet& moveSet,
                               std::vector<int> components, int gridComponent, StatePtr returnState,
                               BoardController& controller, ActionLogFile* actionLog)
    : InteractionState(std::move(returnState), controller, actionLog), gridComponent_(gridComponent),
      movedComponents_(std::move(components)), currentPosition_(point.round()), previousPosition_(point.round()) {
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::MOVE_START, point);
    board::RouterBoard& board = *controller.getBoard();
    const auto lock = board.writeLock();
    // Remembers whether this state switched the observers on, so that stopObservers leaves alone
    // those that were already active.
    if (!board.observerActive()) {
        board.activateObserver();
        observersActivated_ = true;
    }
    // The snapshot must come before the removal, because cancel goes back to it to recover the
    // items.
    board.newSnapshot();
    board.removeItems(moveSet, true);
    // The copies are made after the removal, from the originals that moveSet still holds.
    // addToNetEntry relies on this order: it asks the board for the items of a net, which must no
    // longer include the ones that move.
    for (const board::BoardItemPtr& item : moveSet) {
        board::BoardItemPtr copy = item->copy(0);
        movedItems_.push_back(copy);
        addToNetEntry(copy);
    }
}

// Files the copy under each of its nets. The first copy of a net creates the entry with the items
// that stay on the board; later copies are only appended, so the staying items are collected once
// per net.
void MoveItemsState::addToNetEntry(const board::BoardItemPtr& copy) {
    const board::RouterBoard& board = *controller().getBoard();
    for (const int net : copy->nets()) {
        auto entry = std::find_if(touchedNets_.begin(), touchedNets_.end(),
                                  [net](const NetItemsEntry& e) { return e.net == net; });
        if (entry == touchedNets_.end()) {
            touchedNets_.push_back({net, board.connectableItemsOfNet(net)});
            // push_back may reallocate the vector and invalidate the iterator, so it is taken
            // anew.
            entry = touchedNets_.end() - 1;
        }
        entry->items.push_back(copy);
    }
}

// Changes the vector so that the origin of the grid component lands on a grid point, and moves
// currentPosition_ to match. With the origin at 1000, a grid of 10 and a vector of 7, the target
// 1007 rounds to 1010 and the vector becomes 10. It reads the component's location from the table,
// so it must run before the components are moved.
geometry::IntegerVector MoveItemsState::snapToGrid(geometry::IntegerVector v) {
    const board::RouterBoard& board = *controller().getBoard();
    const InteractiveSettings& settings = *controller().getSettings();
    const board::ComponentPtr component = board.components().get(gridComponent_);
    if (!component || !component->getLocation()) return v;
    const geometry::IntegerPoint o = component->getLocation()->translateBy(v);
    const std::int64_t gx = onGrid(o.x, settings.getComponentGridX());
    const std::int64_t gy = onGrid(o.y, settings.getComponentGridY());
    const geometry::IntegerVector snapped(static_cast<std::int32_t>(v.x + (gx - o.x)),
                                          static_cast<std::int32_t>(v.y + (gy - o.y)));
    // Keeps the position in step with the real shift and not with the mouse. The remainder is not
    // lost, as the next difference is again taken from the mouse: small moves add up until they
    // reach the next grid point.
    currentPosition_ = previousPosition_.translateBy(snapped);
    return snapped;
}

// Rebuilds the list from nothing for all copies, as a change can both cause and clear violations.
// complete and draw use the result as it stands after the last change.
void MoveItemsState::afterChange() {
    violations_.clear();
    for (const board::BoardItemPtr& copy : movedItems_) {
        board::ClearanceBreachList breaches = copy->clearanceViolations();
        violations_.insert(violations_.end(), breaches.begin(), breaches.end());
    }
}

// Shifts everything by the difference to the last position reached. Movement that rounds to the
// same board point ends early, without new violations or a repaint.
void MoveItemsState::moveTo(const geometry::RealPoint& point) {
    currentPosition_ = point.round();
    if (currentPosition_ == previousPosition_) return;
    board::RouterBoard& board = *controller().getBoard();
    {
        const auto lock = board.writeLock();
        geometry::IntegerVector v = currentPosition_.difference(previousPosition_);
        if (gridComponent_ > 0) v = snapToGrid(v);
        for (const int no : movedComponents_) board.components().moveBy(no, v);
        for (const board::BoardItemPtr& copy : movedItems_) copy->moveBy(v);
        afterChange();
        // Set last, because snapToGrid still needs the old position to work out the new one.
        previousPosition_ = currentPosition_;
    }
    for (const NetItemsEntry& entry : touchedNets_) controller().addRatsNestItems(entry.net, entry.items);
    controller().repaint();
}

StatePtr MoveItemsState::mouseMoved() {
    InteractionState::mouseMoved();
    moveTo(controller().getMousePosition());
    // Logs the position after snapping, not the raw mouse point, so a replay through
    // processLoggedPoint starts from a point that already fits the grid.
    if (actionLog() != nullptr) actionLog()->writePoint(geometry::RealPoint(currentPosition_));
    return self();
}

StatePtr MoveItemsState::processLoggedPoint(const geometry::RealPoint& point) {
    moveTo(point);
    return self();
}

StatePtr MoveItemsState::mouseWheelMoved(int rotation) {
    if (controller().getSettings()->isWheelZoomInMove())
        controller().wheelZoomAtBoardPoint(controller().getMousePosition(), rotation);
    else
        rotateByAngle(-rotation);
    return self();
}

// Applies one operation to the table and its counterpart to the copies; callers must pass a
// matching pair, or components and their items drift apart. The positions are left alone, so the
// next mouse move continues from the same point. Logging and repainting are left to the caller.
void MoveItemsState::transform(const std::function<void(board::ComponentTable&, int)>& component,
                               const std::function<void(board::BoardItem&)>& item) {
    board::RouterBoard& board = *controller().getBoard();
    {
        const auto lock = board.writeLock();
        for (const int no : movedComponents_) component(board.components(), no);
        for (const board::BoardItemPtr& copy : movedItems_) item(*copy);
        afterChange();
    }
    for (const NetItemsEntry& entry : touchedNets_) controller().addRatsNestItems(entry.net, entry.items);
}

void MoveItemsState::rotate(int quarterTurns) {
    if (quarterTurns == 0) return;
    const geometry::IntegerPoint pole = currentPosition_;
    transform([&](board::ComponentTable& table, int no) { table.turn90Degree(no, quarterTurns, pole); },
              [&](board::BoardItem& copy) { copy.rotate(quarterTurns, pole); });
    if (actionLog() != nullptr) actionLog()->writeKeywordInt(LoggedAction::ROTATE, quarterTurns);
    controller().repaint();
}

void MoveItemsState::rotateByAngle(double degrees) {
    if (degrees == 0.0) return;
    const geometry::IntegerPoint pole = currentPosition_;
    transform([&](board::ComponentTable& table, int no) { table.rotate(no, degrees, pole); },
              [&](board::BoardItem& copy) { copy.rotateByAngle(degrees, pole); });
    if (actionLog() != nullptr)
        actionLog()->writeKeywordInt(LoggedAction::ROTATE_BY_ANGLE, static_cast<int>(degrees));
    controller().repaint();
}

void MoveItemsState::rotateByMenuChoice(int k) {
    // Compared with 0 and not with 1, because in C++ the remainder of a negative odd number is -1.
    if (k % 2 != 0)
        rotateByAngle(k * 45.0);
    else
        rotate(k / 2);
}

// Turns all moved components back to rotation 0 in one step, which works only if they share one
// rotation; otherwise nothing is turned and a message is shown.
void MoveItemsState::resetRotation() {
    if (movedComponents_.empty()) return;
    const board::RouterBoard& board = *controller().getBoard();
    const board::ComponentPtr first = board.components().get(movedComponents_.front());
    if (!first) return;
    const double r = first->getRotation();
    for (const int no : movedComponents_) {
        const board::ComponentPtr component = board.components().get(no);
        if (!component || component->getRotation() != r) {
            message("different_rotations");
            return;
        }
    }
    // A component at 90 degrees is normally turned by 270 more to complete the circle. On the back
    // side, with mirroring after rotation, the turn counts the other way, so 90 itself brings it
    // back.
    const double turn = board.components().isMirrorAfterRotation() && !first->isOnFront() ? r : 360.0 - r;
    rotateByAngle(turn);
}

// Checks every copy before touching any, so a refusal leaves the group as it was and never half
// changed.
void MoveItemsState::changePlacementSide() {
    board::RouterBoard& board = *controller().getBoard();
    const int layerCount = board.layerCount();
    for (const board::BoardItemPtr& copy : movedItems_) {
        bool refuse = false;
        // A via needs a mirrored padstack in the library to exist on the other side.
        if (copy->isVia() && !board.library().mirroredViaPadstack(static_cast<const board::Via&>(*copy).getPadstack()))
            refuse = true;
        // An item on a single layer goes to the mirrored layer, which has to be a signal layer:
        // with 4 layers, layer 1 goes to 4 - 1 - 1 = 2. Items spanning several layers skip this
        // test.
        if (copy->firstLayer() == copy->lastLayer() &&
            !board.layers().layer(layerCount - copy->firstLayer() - 1).isSignal)
            refuse = true;
        if (refuse) {
            message("side_not_changed");
            return;
        }
    }
    const geometry::IntegerPoint pole = currentPosition_;
    transform([&](board::ComponentTable& table, int no) { table.changeSide(no, pole); },
              [&](board::BoardItem& copy) { copy.changeSide(pole); });
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::CHANGE_SIDE);
    controller().repaint();
}

StatePtr MoveItemsState::keyTyped(char32_t key) {
    InteractiveSettings& settings = *controller().getSettings();
    switch (key) {
    case U'+':
        rotate(1);
        return self();
    case U'*':
        rotate(2);
        return self();
    case U'-':
        // Three quarter turns equal one in the opposite direction to the plus key.
        rotate(3);
        return self();
    case U'/':
        changePlacementSide();
        return self();
    case U'r':
        // This key and the next write to the controller's settings and not to the state, so the
        // choice still holds after this move ends.
        settings.setWheelZoomInMove(false);
        return self();
    case U'z':
        settings.setWheelZoomInMove(true);
        return self();
    default:
        return InteractionState::keyTyped(key);
    }
}

void MoveItemsState::message(std::string_view key) {
    controller().statusBar().setMessage(editingTexts().text(controller().getLocale(), key));
}

void MoveItemsState::stopObservers() {
    // The flag is cleared below, so a second call does nothing.
    if (!observersActivated_) return;
    controller().getBoard()->deactivateObserver();
    observersActivated_ = false;
}

// Puts the copies on the board if the last change left no violations. Otherwise it returns this
// state, and the move goes on until a free place is found or the user cancels.
StatePtr MoveItemsState::complete() {
    if (!violations_.empty()) {
        message("move_violations");
        return self();
    }
    board::RouterBoard& board = *controller().getBoard();
    {
        const auto lock = board.writeLock();
        for (const board::BoardItemPtr& copy : movedItems_) board.insertItem(copy);
    }
    // While moving, the rats nest was fed with explicit item lists because the copies were not on
    // the board. Now that they are inserted, each net is computed from the board again.
    for (const NetItemsEntry& entry : touchedNets_) controller().addRatsNestNet(entry.net);
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
    message("items_moved");
    stopObservers();
    controller().repaint();
    return returnState();
}

StatePtr MoveItemsState::cancel() {
    board::RouterBoard& board = *controller().getBoard();
    {
        // The moved items come back and the component table is as before;
        // redo cannot bring back the board without them.
        const auto lock = board.writeLock();
        undoAndForget(board, nullptr);
    }
    for (const NetItemsEntry& entry : touchedNets_) controller().addRatsNestNet(entry.net);
    stopObservers();
    if (actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::CANCEL);
    controller().repaint();
    return returnState();
}

void MoveItemsState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr || graphics == nullptr) return;
    // The copies are not on the board, so they have to be drawn here. The violation areas follow
    // and lie on top of them.
    for (const board::BoardItemPtr& copy : movedItems_) copy->draw(graphics, *context);
    for (const board::ClearanceBreachPtr& violation : violations_)
        if (violation && violation->shape())
            context->fillArea(*violation->shape(), graphics, context->getViolationColour(), 1.0);
}

} // namespace marrowick::interaction
