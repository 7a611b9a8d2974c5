/*
 * Routes single connections on a board and tightens what an inserted path changed.
 * routeItemConnection and fanoutPin turn an item into a start set and a destination set, open the
 * board's changed area, and share routeAndTighten for the rest. The router doing the search is
 * owned by the board and comes from getRouter, which either reuses it or replaces it. An outcome
 * of NOTHING_TO_DO from the early checks leaves the board and its router untouched.
 */
#include "router/routing/BoardRouting.h"


#include "router/routing/ConnectionRouter.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/board/BoardItem.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/LayerTraceCosts.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace marrowick::routing {

namespace {

// The parameters' trace cost factors as the board's tightening takes them.
std::vector<board::LayerTraceCosts> boardCosts(const RouteParameters& parameters) {
    std::vector<board::LayerTraceCosts> costs;
    costs.reserve(parameters.allLayerTraceCosts().size());
    // The order is kept, so entry i still belongs to layer i of the parameters.
    for (const auto& c : parameters.allLayerTraceCosts()) costs.emplace_back(c.horizontalCost, c.verticalCost);
    return costs;
}

// Routes start to destination with a fresh router and tightens the changed
// area after an inserted path.
ConnectionOutcome routeAndTighten(board::RouterBoard& board, const board::ItemSet& start,
                                  const board::ItemSet& destination, const RouteParameters& parameters,
                                  const board::StopHandle* stopHandle,
                                  std::optional<geometry::TimeBudget> timeLimit, int tighteningParameter,
                                  board::ItemSet& ripped) {
    // The reference is valid only until the board gets another router, so it must not be kept
    // beyond this call.
    ConnectionRouter& router = BoardRouting::getRouter(board, parameters.net(), parameters.clearanceClass(),
                                                       stopHandle, timeLimit, false);
    const ConnectionOutcome outcome = router.routeConnection(start, destination, parameters, ripped);
    // Other outcomes skip the tightening. The outcome is fixed before it runs, so tightening never
    // alters what the caller sees. The time limit goes to the router only; the tightening is
    // bounded by the stop handle and the step limit.
    if (outcome == ConnectionOutcome::PATH_INSERTED) {
        const std::vector<board::LayerTraceCosts> costs = boardCosts(parameters);
        board.tightenChangedArea({.accuracy = tighteningParameter,
                                  .stopHandle = stopHandle,
                                  .stepLimit = BoardRouting::TIGHTEN_STEP_LIMIT},
                                 costs);
    }
    return outcome;
}

} // namespace

// Takes poured-apart copper areas out of both sets, either all of them or just those in contact
// with an item of the opposite set. Both sets are changed in place, so callers pass sets of their
// own.
void BoardRouting::setAsideCopperAreas(board::ItemSet& start, board::ItemSet& destination, bool all) {
    const auto touchesAny = [](const board::BoardItem& area, const board::ItemSet& items) {
        const board::ItemSet contacts = area.normalContacts();
        return std::any_of(contacts.begin(), contacts.end(),
                           [&items](const board::BoardItemPtr& c) { return items.contains(c); });
    };
    const auto setAside = [&](board::ItemSet& own, const board::ItemSet& other) {
        const bool keepsOther =
            std::any_of(own.begin(), own.end(), [](const board::BoardItemPtr& m) { return !m->isCopperArea(); });
        // Only areas are ever erased, so a set with at least one other item cannot become empty. A
        // set made up of areas alone is left whole, as the search would otherwise have nothing on
        // that side.
        if (!keepsOther) return;
        for (auto it = own.begin(); it != own.end();) {
            const bool apart = (*it)->isCopperArea() && static_cast<const board::CopperArea&>(**it).isPouredApart();
            if (apart && (all || touchesAny(**it, other))) {
                // erase returns the next valid iterator, so the loop advances here or in the other
                // branch, never in both.
                it = own.erase(it);
            } else {
                ++it;
            }
        }
    };
    // The order matters unless all is set, because the second call compares with the destination
    // as already thinned. If area A in the start and area B in the destination touch only each
    // other, and both sets hold other items, B goes first and A then stays.
    setAside(destination, start);
    setAside(start, destination);
}

ConnectionRouter* BoardRouting::currentRouter(const board::RouterBoard& board) {
    // Null when the board has no router or one of another type; getRouter then makes a new one.
    return dynamic_cast<ConnectionRouter*>(board.router());
}

ConnectionRouter& BoardRouting::getRouter(board::RouterBoard& board, int net, int clearanceClass,
                                          const board::StopHandle* stopHandle,
                                          std::optional<geometry::TimeBudget> timeLimit, bool keepCells) {
    ConnectionRouter* router = currentRouter(board);
    // Reuse needs the very same search tree, compared by address, because the kept cells were
    // built against it. A clearance class with a different tree, or keepCells being false, leads
    // to a new router.
    const bool reuse = router != nullptr && keepCells && router->tree() == &board.searchTrees().treeFor(clearanceClass);
    if (!reuse) {
        // The old router (if any) lets go of its cells when it is destroyed.
        auto fresh = std::make_unique<ConnectionRouter>(board, clearanceClass, keepCells);
        // The plain pointer is taken before the move; moving the unique_ptr passes on ownership
        // but leaves the object where it is.
        router = fresh.get();
        board.setRouter(std::move(fresh));
    }
    // Runs for a reused router as well, since net, stop handle and time limit belong to this call
    // and not to the one before.
    router->prepare(net, stopHandle, timeLimit);
    return *router;
}

ConnectionOutcome BoardRouting::routeItemConnection(board::RouterBoard& board, board::BoardItem& item,
                                                    const RouteSettings& settings,
                                                    const board::StopHandle* stopHandle,
                                                    std::optional<geometry::TimeBudget> timeLimit,
                                                    int tighteningParameter, board::ItemSet* ripped) {
    if (!item.isNetMember() || item.netCount() == 0) return ConnectionOutcome::NOTHING_TO_DO;
    if (item.netCount() > 1)
        geometry::Diagnostics::line("routeItemConnection: the item has " + std::to_string(item.netCount()) +
                                    " nets; only the first is routed");
    const int net = item.nets().front();
    const RouteParameters parameters(board, net, settings);
    // A group holding a copper area is a destination like any other.
    board::ItemSet group = item.connectedItems(net);
    // Asked with the whole group, before setAsideCopperAreas takes areas out of it.
    board::ItemSet unconnected = item.unconnectedNetItems(net, group);
    if (unconnected.empty()) return ConnectionOutcome::NOTHING_TO_DO;
    // The search runs from the unconnected items towards the item's own group, the reverse of
    // fanoutPin, so the unconnected items are the start here.
    setAsideCopperAreas(unconnected, group, false);
    board::ItemSet own;
    // Opened before the search can insert anything, so that the tightening afterwards has the
    // changes of this connection to work on.
    board.openChangedArea();
    // Without a set from the caller, the ripped items go into a local one and are dropped on
    // return.
    return routeAndTighten(board, unconnected, group, parameters, stopHandle, timeLimit, tighteningParameter,
                           ripped ? *ripped : own);
}

ConnectionOutcome BoardRouting::fanoutPin(board::RouterBoard& board, board::ComponentPin& pin,
                                          const RouteSettings& settings, int ripupCost,
                                          const board::StopHandle* stopHandle,
                                          std::optional<geometry::TimeBudget> timeLimit, int tighteningParameter) {
    if (!pin.isSingleLayer() || pin.netCount() != 1) return ConnectionOutcome::NOTHING_TO_DO;
    const int net = pin.nets().front();
    const board::Net* boardNet = board.rules().netTable().getNet(net);
    if (boardNet == nullptr || !boardNet->routable()) return ConnectionOutcome::NOTHING_TO_DO;
    const int layer = pin.firstLayer();
    const board::ItemSet group = pin.connectedItems(net);
    // One member that is not wholly on the pin's layer is enough. For a pin on layer 0, a
    // connected item spanning layers 0 to 3 means the group already leaves the layer and no fanout
    // is needed.
    const bool reachesOtherLayer = std::any_of(group.begin(), group.end(), [layer](const board::BoardItemPtr& m) {
        return m->firstLayer() != layer || m->lastLayer() != layer;
    });
    if (reachesOtherLayer) return ConnectionOutcome::NOTHING_TO_DO;
    const board::ItemSet unconnected = pin.unconnectedNetItems(net, group);
    if (unconnected.empty()) return ConnectionOutcome::NOTHING_TO_DO;

    RouteParameters parameters(board, net, settings);
    parameters.setFanoutMode(true);
    parameters.setNoFanout(false);
    // A negative cost switches rip-up off and leaves the cost in the parameters as constructed; 0
    // still allows rip-up.
    parameters.setRipupAllowed(ripupCost >= 0);
    if (ripupCost >= 0) parameters.setRipupCost(ripupCost);
    board::ItemSet ripped;
    board.openChangedArea();
    // The pin's group is the start here, and no copper areas are set aside. The ripped items stay
    // in the local set, so the caller learns only the outcome.
    return routeAndTighten(board, group, unconnected, parameters, stopHandle, timeLimit, tighteningParameter, ripped);
}

} // namespace marrowick::routing
