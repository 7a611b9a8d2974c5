/*
 * Supplies the test host's cell cleanup, which the destructor also runs, its counted stop and its
 * choice of push queries.
 */
#include "router/routing/tests/SearchTestHost.h"

namespace marrowick::routing::testing {

SearchTestHost::SearchTestHost(board::RouterBoard& board, int clearanceClass, int net, int tileSize)
    : cells_(board, clearanceClass), grid_(board, tileSize) {
    cells_.setNet(net);
}

SearchTestHost::~SearchTestHost() { resetCells(); }

void SearchTestHost::resetCells() {
    grid_.reset();
    cells_.resetCells();
}

bool SearchTestHost::isStopped() const {
    ++stopTests_;
    // With stopAfter_ at 2, the third test is the first to answer true.
    return stopAfter_ >= 0 && stopTests_ > stopAfter_;
}

PushQueries& SearchTestHost::pushQueries() { return queries_ ? *queries_ : SearchHost::pushQueries(); }

} // namespace marrowick::routing::testing
