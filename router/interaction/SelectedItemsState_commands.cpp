// The selected items state: the commands that grow the selection and change
// the selected items.
#include "router/interaction/SelectedItemsState.h"

#include "router/board/ClearanceTable.h"
#include "router/board/KeepoutArea.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/records/Packages.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"

#include <climits>
#include <cmath>
#include <set>

namespace marrowick::interaction {

namespace {

// Gathers the nets in a set, so a net shared by many items is handled once and an item on several
// nets contributes all of them.
std::set<int> netsOf(const board::ItemSet& items) {
    std::set<int> nets;
    for (const board::BoardItemPtr& item : items) nets.insert(item->nets().begin(), item->nets().end());
    return nets;
}

} // namespace

// With no items the old selection is left as it was and nothing is logged; the caller just gets
// the return state. Otherwise the action is logged before filtering, and the filter may still
// empty the selection and end it.
StatePtr SelectedItemsState::replaceSelection(board::ItemSet items, LoggedAction action, bool filter) {
    if (items.empty()) return returnState();
    items_ = std::move(items);
    log(action);
    if (filter) return applySelectionFilter();
    controller().repaint();
    return self();
}

// Starts from a copy of the selection, so items without a component stay in it. A trace and one
// pin of component 3 become the trace and all items of component 3. The selection filter is not
// applied to the result.
StatePtr SelectedItemsState::extendToWholeComponents() {
    const board::RouterBoard* board = controller().getBoard();
    if (board == nullptr) return self();
    board::ItemSet grown = items_;
    {
        const auto lock = board->readLock();
        std::set<int> components;
        for (const board::BoardItemPtr& item : items_)
            if (item->getComponentNo() > 0) components.insert(item->getComponentNo());
        // Component numbers were collected in a set first, so two selected pins of one component
        // cause a single lookup.
        for (const int component : components) {
            const board::ItemList members = board->itemsOfComponent(component);
            grown.insert(members.begin(), members.end());
        }
    }
    return replaceSelection(std::move(grown), LoggedAction::SELECT_COMPONENTS, false);
}

// Starts from an empty set, unlike the growth by components: items without a net are skipped and
// so drop out of the selection. If no selected item has a net, nothing is found and the selection
// ends.
StatePtr SelectedItemsState::growByConnections(bool connected, LoggedAction action) {
    const board::RouterBoard* board = controller().getBoard();
    if (board == nullptr) return self();
    board::ItemSet grown;
    {
        const auto lock = board->readLock();
        for (const board::BoardItemPtr& item : items_) {
            if (item->netCount() == 0) continue;
            const board::ItemSet more = connected ? item->connectedItemsOfNet(-1) : item->connectedSet();
            grown.insert(more.begin(), more.end());
        }
    }
    // Called after the read lock is released, since it filters and repaints.
    return replaceSelection(std::move(grown), action, true);
}

StatePtr SelectedItemsState::selectConnected() { return growByConnections(true, LoggedAction::SELECT_CONNECTED); }

StatePtr SelectedItemsState::selectConnectionItems() {
    return growByConnections(false, LoggedAction::SELECT_CONNECTIONS);
}

// The new selection holds what the board lists for the nets, not the old items as such; a
// selection without nets leads to the return state.
StatePtr SelectedItemsState::selectNetItems() {
    const board::RouterBoard* board = controller().getBoard();
    if (board == nullptr) return self();
    board::ItemSet grown;
    {
        const auto lock = board->readLock();
        for (const int net : netsOf(items_)) {
            const board::ItemList members = board->connectableItemsOfNet(net);
            grown.insert(members.begin(), members.end());
        }
    }
    return replaceSelection(std::move(grown), LoggedAction::SELECT_NET_ITEMS, true);
}

// Without settings there is no filter and the selection stays whole. This writes no log entry
// itself; replaceSelection has logged its action by the time it calls here.
StatePtr SelectedItemsState::applySelectionFilter() {
    const InteractiveSettings* settings = controller().getSettings();
    if (settings != nullptr) items_ = settings->getSelectionFilter().filterItems(items_);
    controller().repaint();
    return items_.empty() ? returnState() : self();
}

// Items already locked at this level or a higher one are passed over, because setting USER_LOCKED
// on them would weaken a stronger lock.
void SelectedItemsState::fixSelection() {
    if (board::RouterBoard* board = controller().getBoard()) {
        const auto lock = board->writeLock();
        for (const board::BoardItemPtr& item : items_)
            if (!board::atLeast(item->getLockLevel(), board::LockLevel::USER_LOCKED))
                item->setLockLevel(board::LockLevel::USER_LOCKED);
    }
    log(LoggedAction::FIX_SELECTION);
}

void SelectedItemsState::unfixSelection() {
    if (board::RouterBoard* board = controller().getBoard()) {
        const auto lock = board->writeLock();
        for (const board::BoardItemPtr& item : items_) item->releaseLock();
    }
    log(LoggedAction::UNFIX_SELECTION);
}

// Valid indexes run from 0 to classCount() - 1: with 4 classes, 3 is accepted while 4 and -1 go
// back to the return state with no log entry and no undo level.
StatePtr SelectedItemsState::assignClearanceClass(int classIndex) {
    board::RouterBoard* board = controller().getBoard();
    if (board == nullptr || classIndex < 0 || classIndex >= board->rules().clearanceTable().classCount())
        return returnState();
    if (actionLog() != nullptr) actionLog()->writeKeywordInt(LoggedAction::ASSIGN_CLEARANCE_CLASS, classIndex);
    {
        const auto lock = board->writeLock();
        // The snapshot precedes the first change, so undo brings back the former classes.
        board->newSnapshot();
        for (const board::BoardItemPtr& item : items_)
            if (item->getClearanceClass() != classIndex) item->setClearanceClass(classIndex);
    }
    controller().repaint();
    return returnState();
}

// Puts the selected keepouts and unconnected drilled items on one newly made net. Other kinds,
// such as traces, are left alone without a message. A via that touches nothing changes its net,
// while one with contacts keeps it and is reported at the end.
StatePtr SelectedItemsState::assignNewNet() {
    board::RouterBoard* board = controller().getBoard();
    if (board == nullptr) return returnState();
    bool connectedKept = false;
    {
        const auto lock = board->writeLock();
        board->newSnapshot();
        // Made once before the loop, so all items share its number; it exists even if no item
        // takes it.
        const board::Net* net = board->rules().netTable().addNewNet(controller().getLocale());
        const int netNo = net->netNumber();
        for (const board::BoardItemPtr& item : items_) {
            // Passes over selected items that have since left the board.
            if (!item->isOnBoard()) continue;
            if (item->isKeepoutFamily()) {
                // The cast relies on the isKeepoutFamily() test above. An area's net is changed
                // through the board, not on the item.
                board->replaceAreaNet(static_cast<const board::KeepoutArea&>(*item), netNo);
            } else if (item->isDrilledItem()) {
                // A connected item keeps its net, since changing it alone would put it on a
                // different net from the items it touches.
                if (item->hasContacts())
                    connectedKept = true;
                else
                    item->assignNet(netNo);
            }
        }
    }
    message(connectedKept ? "connected_items_kept_net" : "new_net_assigned");
    log(LoggedAction::ASSIGN_NEW_NET);
    // Net membership has changed, so the open connections are worked out anew, after the write
    // lock is released.
    controller().recomputeRatsNestForce();
    controller().repaint();
    return returnState();
}

// Replaces the selected vias by one component in three steps: find the centroid, describe the vias
// as package pins relative to it, then swap each via for a pin. Other selected items are ignored.
StatePtr SelectedItemsState::centroidCommand() {
    board::RouterBoard* board = controller().getBoard();
    if (board == nullptr) return returnState();
    std::vector<std::shared_ptr<board::Via>> vias;
    for (const board::BoardItemPtr& item : items_)
        if (item->isVia()) vias.push_back(std::static_pointer_cast<board::Via>(item));
    // Nothing to turn into pins: no undo level either.
    if (vias.empty()) return returnState();
    {
        const auto lock = board->writeLock();
        board->newSnapshot();
        // Summed as doubles, because many 32-bit coordinates could overflow an integer sum.
        double sumX = 0.0;
        double sumY = 0.0;
        for (const auto& via : vias) {
            sumX += via->getCentre().x;
            sumY += via->getCentre().y;
        }
        // Adding 0.5 before floor rounds halves upwards, for negative values too: x values 10 and
        // 11 average 10.5 and give 11, while -2.5 gives -2.
        const double n = static_cast<double>(vias.size());
        const geometry::IntegerPoint centroid(static_cast<std::int32_t>(std::floor(sumX / n + 0.5)),
                                              static_cast<std::int32_t>(std::floor(sumY / n + 0.5)));
        // The pins come from the vias only: what another selected item
        // would contribute to a package is not defined.
        std::vector<designfile::PackagePin> pins;
        // Pin names count from 1, but createPin below takes the index from 0, so both loops must
        // go through vias in the same order. With the centroid at x 11, a via at x 10 becomes a
        // pin at offset -1.
        for (std::size_t i = 0; i < vias.size(); ++i) {
            const board::Via& via = *vias[i];
            pins.emplace_back(std::to_string(i + 1), via.getPadstack()->number(),
                              via.getCentre().differenceBy(centroid), 0.0);
        }
        const designfile::PackagePtr package = board->library().packages()->add(std::move(pins));
        // The package must be in the library first, as the component is made from it, and the pins
        // then need the component's number.
        const int componentNo = board->components().add(centroid, 0.0, true, package)->no();
        for (std::size_t i = 0; i < vias.size(); ++i) {
            const board::Via& via = *vias[i];
            // Nets, class and lock level are taken over before the via leaves the board, so that
            // the pin in its place carries the same ones.
            const std::vector<int> nets(via.nets().begin(), via.nets().end());
            const int clearanceClass = via.getClearanceClass();
            const board::LockLevel lockLevel = via.getLockLevel();
            board->removeItem(vias[i]);
            board->createPin(componentNo, static_cast<int>(i), nets, clearanceClass, lockLevel);
        }
    }
    log(LoggedAction::CENTROID_COMMAND);
    controller().repaint();
    return returnState();
}

StatePtr SelectedItemsState::deleteSelection() {
    board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = controller().getSettings();
    if (board == nullptr || settings == nullptr) return returnState();
    // Collected before the removal, for the rats nest update at the end.
    const std::set<int> nets = netsOf(items_);
    bool allRemoved = true;
    {
        const auto lock = board->writeLock();
        board->newSnapshot();
        // Fixed items are deleted too unless the test level is QUIET.
        const bool includingFixed = board->getTestLevel() != board::DiagnosticsLevel::QUIET;
        if (settings->isPushEnabled()) {
            // No time limit: a deletion replayed from a log must tidy the
            // same way on any machine.
            const int radius = settings->getTightenRadius();
            // A radius of INT_MAX / 2 (1073741823) or more counts as unlimited and tidies the
            // whole area; 5000 tidies within that distance.
            const board::TidyOptions tidy = radius >= INT_MAX / 2
                                                ? board::TidyOptions::wholeArea(settings->getInsertTuning())
                                                : board::TidyOptions::within(radius, settings->getInsertTuning());
            allRemoved = board->removeItemsAndTidy(items_, includingFixed, tidy);
        } else {
            allRemoved = board->removeItems(items_, includingFixed);
        }
    }
    // Some items may remain on the board, yet the selection ends all the same.
    if (!allRemoved) message("some_items_not_deleted");
    log(LoggedAction::DELETE_SELECTION);
    // Done for the nets of all selected items, whether or not their items could be removed.
    for (const int net : nets) controller().addRatsNestNet(net);
    controller().repaint();
    return returnState();
}

} // namespace marrowick::interaction
