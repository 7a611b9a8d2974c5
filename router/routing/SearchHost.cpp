/*
 * Creates the default push queries on first use and then hands out the same object.
 */
#include "router/routing/SearchHost.h"

#include "router/routing/BoardPushQueries.h"

namespace marrowick::routing {

SearchHost::SearchHost() = default;

// Defined here, where BoardPushQueries is complete, as unique_ptr needs to delete it.
SearchHost::~SearchHost() = default;

PushQueries& SearchHost::pushQueries() {
    if (!boardQueries_) boardQueries_ = std::make_unique<BoardPushQueries>(board());
    return *boardQueries_;
}

} // namespace marrowick::routing
