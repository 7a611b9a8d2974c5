#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/RouteSettings.h"

namespace marrowick::board {
class BoardContainer;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::routing {

// The two views the routing engine takes of the board's routing-job
// settings: what a connection search reads and what the batch jobs read.
// Whoever runs the jobs (the board controller, tools) builds both from the
// same settings at the start of a run.
class BoardJobSettings {
public:
    // The settings' active layers, per-direction trace costs, via cost and
    // vias flag. Settings whose layer count is not the board's give every
    // signal layer active at cost 1 (RouteSettings::forBoard), keeping the
    // via values.
    static RouteSettings routeSettings(const board::RoutingJobSettings& settings,
                                       const board::BoardContainer& board);
    // The pass counts, flags, rip-up and second via costs and the start
    // pass; each layer's preferred cost as its first trace cost.
    static JobSettings jobSettings(const board::RoutingJobSettings& settings);
    // The settings a board gets when its design file names none.
    static board::RoutingJobSettings defaultsFor(const board::BoardContainer& board);
};

} // namespace marrowick::routing
