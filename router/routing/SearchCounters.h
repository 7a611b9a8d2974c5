#pragma once

#include <cstdint>

namespace marrowick::routing {

// What the cell path search did for one connection (the cells grown are
// counted by the cell arena).
struct SearchCounters {
    std::int64_t searchSteps = 0;    // entries taken from the frontier
    std::int64_t frontierPushes = 0; // entries added to the frontier
    std::int64_t treeQueries = 0;    // queries of the search tree and the board's checks
    std::int64_t shoveChecks = 0;    // trace shove checks run (one per side)
    // How the search ended: its effort bound ran out before a hit, or it
    // reached a destination (neither: the frontier ran dry or a stop came).
    bool stepLimitReached = false;
    bool hit = false;

    void clear() { *this = SearchCounters{}; }
};

} // namespace marrowick::routing
