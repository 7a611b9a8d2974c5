#pragma once

#include "router/board/LayerTraceCosts.h"

#include <vector>

namespace marrowick::routing {

// What the batch jobs (fanout, routing passes, optimiser) read of the user's
// routing-job settings beyond what a connection search reads (RouteSettings:
// active layers, via cost, per-layer trace costs), and the pass number they
// raise as passes complete. The board controller fills one from its
// settings and keeps it for the next run.
struct JobSettings {
    // Via cost of nets with alternate costs.
    int secondViaCost = 5;
    // Rip-up cost of pass 1 and of the first fanout pass.
    int startRipupCost = 100;
    // Read at the start of a run, raised after every completed pass.
    int currentPass = 1;
    // 0: no limit.
    int maxPasses = 10;
    // 0: no limit; negative: no optimiser pass.
    int optimizerPasses = 5;
    // The optimiser's own time budget; it stops at the next item once the
    // budget is used up, keeping the best board so far. 0: no budget.
    int optimizerTimeLimitSeconds = 120;
    // Threads that try the optimiser's reroutings and route the batches of
    // the routing passes; 0: one per processor. The result is the same for
    // any number.
    int threads = 0;
    // The routing passes route their connections in batches on copies of the
    // board (on the threads above), or one at a time on the board itself.
    // The two give different boards; batches take more processor time in
    // all (copies, and connections tried again), so they are for machines
    // with cores to spare. On: always in batches. Off: in batches from
    // batchesFromConnections open connections at the start of the run (0:
    // never): on the largest boards they complete as well after a few passes
    // and run the passes about 1.5 times as fast on 4 or 8 threads.
    bool passBatches = false;
    int batchesFromConnections = 400;
    int fanoutPasses = 5;
    bool fanout = false;
    bool autoroute = true;
    bool optimize = true;
    // The run ends at a deadline: the searches of late passes keep an
    // effort bound too (RouteParameters::searchStepLimit).
    bool hasDeadline = false;
    // The controller writes the routing result after every pass.
    bool writeResultAfterPass = false;
    // Per board layer: the layer's first trace cost factor, used for both
    // directions when a job does not take the per-direction costs. A missing
    // entry counts as 1.
    std::vector<double> firstTraceCosts;

    // Whether a run that starts with so many open connections routes its
    // passes in batches.
    bool batchesFor(int openConnections) const {
        return passBatches || (batchesFromConnections > 0 && openConnections >= batchesFromConnections);
    }

    double firstTraceCost(int layer) const;
    // One entry per layer: (c, c) with c the layer's first trace cost.
    std::vector<board::LayerTraceCosts> uniformTraceCosts(int layerCount) const;
};

} // namespace marrowick::routing
