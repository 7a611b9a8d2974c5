/*
 * Empties the frontier, counters, buffers and memos together; a new member needs a line here, or
 * its contents reach the next search.
 */
#include "router/routing/SearchScratch.h"

namespace marrowick::routing {

void SearchScratch::clear() {
    frontier.clear();
    counters.clear();
    sectionLines.clear();
    shoveLines.clear();
    passages.clear();
    tiles.clear();
    completedCells.clear();
    pendingStarts.clear();
    startItems.clear();
    hits.clear();
    pushRooms.clear();
    viaMoves.clear();
    detourRooms.clear();
}

} // namespace marrowick::routing
