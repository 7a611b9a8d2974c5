#pragma once

#include "router/routing/ConnectionOutcome.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/TimeBudget.h"

#include <cstdint>
#include <optional>

namespace marrowick::board {
class BoardItem;
class ComponentPin;
class RouterBoard;
class StopHandle;
} // namespace marrowick::board

namespace marrowick::routing {

class ConnectionRouter;
struct RouteSettings;

// The router board's operations that need the routing engine. The board
// keeps its connection router through an opaque handle; these functions
// create, reuse and run it.
class BoardRouting {
public:
    // Work limit of the tightening after a routed connection and of the
    // passes' tidy-up, in tightening steps. Measured on kit-dev (two passes,
    // 681 runs, at most 1,713 steps each) at about 180 steps per ms of
    // processor time, so it ends a run after about a second of work, as a
    // one-second clock limit did on an idle machine, but at the same place
    // on every machine and under any load.
    static constexpr std::int64_t TIGHTEN_STEP_LIMIT = 200000;

    // The board's router for the net: the kept one when there is one, cells
    // are to be kept and it works in the tree of clearanceClass; otherwise a
    // new one replaces it. Prepared for the net in every case.
    static ConnectionRouter& getRouter(board::RouterBoard& board, int net, int clearanceClass,
                                       const board::StopHandle* stopHandle,
                                       std::optional<geometry::TimeBudget> timeLimit, bool keepCells);
    // The board's router when it has one (null otherwise).
    static ConnectionRouter* currentRouter(const board::RouterBoard& board);

    // Routes the item's group on its net to the rest of the net, and tightens
    // the changed area after an inserted path. NOTHING_TO_DO for an item
    // without a net and for a group holding a copper area; an item with
    // several nets routes its first (with a warning). ripped (may be null)
    // receives the items the path ripped up.
    static ConnectionOutcome routeItemConnection(board::RouterBoard& board, board::BoardItem& item,
                                                 const RouteSettings& settings, const board::StopHandle* stopHandle,
                                                 std::optional<geometry::TimeBudget> timeLimit,
                                                 int tighteningParameter, board::ItemSet* ripped = nullptr);

    // Copper areas poured apart are no terminals of a connection where their
    // outline is not their copper: an area that items of both sides touch may be
    // poured apart between them, and a path ending in it could end on a
    // piece cut off from the rest. Such areas (every area when all is set)
    // leave their side, unless nothing else would remain there; the search
    // takes an area of the net in neither set as neither destination nor
    // start.
    static void setAsideCopperAreas(board::ItemSet& start, board::ItemSet& destination, bool all);

    // Routes a surface pin out to the nearest via site. NOTHING_TO_DO for a
    // pin on several layers, with other than one net, of a net that is not
    // routable, already connected on another layer, or with nothing left to
    // connect. Rip-up is allowed when ripupCost is not negative.
    static ConnectionOutcome fanoutPin(board::RouterBoard& board, board::ComponentPin& pin,
                                       const RouteSettings& settings, int ripupCost,
                                       const board::StopHandle* stopHandle,
                                       std::optional<geometry::TimeBudget> timeLimit, int tighteningParameter);
};

} // namespace marrowick::routing
