#include "router/routing/NarrowRetry.h"

#include "router/routing/ConnectionRouter.h"
#include "router/routing/RouteParameters.h"
#include "router/board/BoardContainer.h"
#include "router/board/RuleBook.h"

namespace marrowick::routing {

namespace {

// A search that ran dry may be the width's fault; one cut short by its
// effort bound or a stop says nothing about it. A refused path counts only
// in the late passes (unbounded searches unless the run has a deadline):
// before that the rip-ups of the next passes often make room at the class's
// width.
bool worthNarrowing(ConnectionOutcome outcome, const ConnectionRouter& router, const RouteParameters& parameters) {
    if (router.isStopped()) return false;
    if (outcome == ConnectionOutcome::INSERT_FAILED) return parameters.latePass();
    const SearchCounters& search = router.searchScratch().counters;
    return outcome == ConnectionOutcome::NO_PATH_FOUND && !search.stepLimitReached && !search.hit;
}

bool defaultIsNarrowerOn(int layer, const RouteParameters& parameters, board::RuleBook& rules) {
    const int width = rules.defaultHalfWidth(layer);
    return width > 0 && width < parameters.traceHalfWidth(layer);
}

bool defaultIsNarrower(const RouteParameters& parameters, board::RuleBook& rules) {
    for (int layer = 0; layer < parameters.layerCount(); ++layer)
        if (defaultIsNarrowerOn(layer, parameters, rules)) return true;
    return false;
}

} // namespace

bool NarrowRetry::narrowToDefaultWidth(RouteParameters& parameters, const board::BoardContainer& board) {
    board::RuleBook& rules = board.rules();
    bool narrowed = false;
    for (int layer = 0; layer < parameters.layerCount(); ++layer) {
        if (!defaultIsNarrowerOn(layer, parameters, rules)) continue;
        parameters.setTraceHalfWidth(layer, rules.defaultHalfWidth(layer));
        narrowed = true;
    }
    return narrowed;
}

ConnectionOutcome NarrowRetry::routeConnection(ConnectionRouter& router, const board::BoardContainer& board,
                                               const board::ItemSet& startItems,
                                               const board::ItemSet& destinationItems,
                                               const RouteParameters& parameters, board::ItemSet& rippedItems) {
    // Most nets are of the default width: they route once, with no copies.
    if (!defaultIsNarrower(parameters, board.rules()))
        return router.routeConnection(startItems, destinationItems, parameters, rippedItems);
    const board::ItemSet rippedBefore = rippedItems;
    const ConnectionOutcome outcome = router.routeConnection(startItems, destinationItems, parameters, rippedItems);
    if (!worthNarrowing(outcome, router, parameters)) return outcome;
    RouteParameters narrow = parameters;
    narrowToDefaultWidth(narrow, board);
    // The board has undone whatever the refused path ripped up.
    rippedItems = rippedBefore;
    return router.routeConnection(startItems, destinationItems, narrow, rippedItems);
}

} // namespace marrowick::routing
