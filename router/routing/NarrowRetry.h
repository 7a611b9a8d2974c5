#pragma once

#include "router/board/ItemCollections.h"
#include "router/routing/ConnectionOutcome.h"

namespace marrowick::board {
class BoardContainer;
} // namespace marrowick::board

namespace marrowick::routing {

class ConnectionRouter;
class RouteParameters;

// A net class wider than the board's default may have no way where its
// traces must pass between two rows of pins: a ring of through-hole pins (a
// socket) closes in what lies inside it at that width on every layer, and
// no via helps. The search then runs dry, or finds a way through a gap the
// board refuses when the path goes in. Such a connection is tried once more
// with traces of the default class's width, the board's own rule.
class NarrowRetry {
public:
    // Routes the connection as the router does; after a dry search at the
    // class's width, or a refused path once the search runs without bound,
    // once more at the default width when that is narrower (never after a
    // stop).
    static ConnectionOutcome routeConnection(ConnectionRouter& router, const board::BoardContainer& board,
                                             const board::ItemSet& startItems,
                                             const board::ItemSet& destinationItems,
                                             const RouteParameters& parameters, board::ItemSet& rippedItems);
    // Narrows the parameters' traces to the default class's width on every
    // layer where that is narrower; false when nothing changed.
    static bool narrowToDefaultWidth(RouteParameters& parameters, const board::BoardContainer& board);
};

} // namespace marrowick::routing
