/*
 * Translates the board's routing-job settings into the plain structures the engine works with, and
 * makes default settings from a board's bounding box and layers. Each function builds a new value
 * and keeps no state, so a later change to the settings does not reach a result already handed
 * out.
 */
#include "router/routing/BoardJobSettings.h"

#include "router/board/BoardContainer.h"
#include "router/board/RoutingJobSettings.h"

namespace marrowick::routing {

RouteSettings BoardJobSettings::routeSettings(const board::RoutingJobSettings& settings,
                                              const board::BoardContainer& board) {
    RouteSettings route = RouteSettings::forBoard(board);
    route.viaCost = settings.getViaCost();
    route.viasAllowed = settings.isViasAllowed();
    const int n = board.layerCount();
    // The via values are already set by this point, so they survive the early return. The test
    // also keeps the loop in range: settings for 4 layers on a board of 2 have no layer-by-layer
    // match.
    if (settings.layerCount() != n) return route;
    for (int layer = 0; layer < n; ++layer) {
        const auto index = static_cast<std::size_t>(layer);
        route.layerActive[index] = settings.isLayerActive(layer) ? 1 : 0;
        route.layerTraceCosts[index] =
            board::LayerTraceCosts(settings.getHorizontalCost(layer), settings.getVerticalCost(layer));
    }
    return route;
}

JobSettings BoardJobSettings::jobSettings(const board::RoutingJobSettings& settings) {
    JobSettings job;
    job.secondViaCost = settings.getSecondViaCost();
    job.startRipupCost = settings.getStartRipupCost();
    job.currentPass = settings.getStartPassNumber();
    job.maxPasses = settings.getMaxRoutingPasses();
    job.optimizerPasses = settings.getMaxOptimizerPasses();
    job.fanoutPasses = settings.getMaxFanoutPasses();
    job.fanout = settings.isFanoutOn();
    job.autoroute = settings.isRoutingPassesOn();
    job.optimize = settings.isOptimizerOn();
    job.writeResultAfterPass = settings.isIntermediateExport();
    // Runs over the settings' own layers, as no board is at hand here, so the list has exactly as
    // many entries as the settings have layers.
    for (int layer = 0; layer < settings.layerCount(); ++layer)
        job.firstTraceCosts.push_back(settings.getPreferredCost(layer));
    return job;
}

board::RoutingJobSettings BoardJobSettings::defaultsFor(const board::BoardContainer& board) {
    return board::RoutingJobSettings(board.getBoundingBox(), board.layers());
}

} // namespace marrowick::routing
