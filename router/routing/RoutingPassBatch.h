#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/StopRule.h"
#include "router/board/BoardItem.h"
#include "router/board/LayerTraceCosts.h"
#include "router/geometry/AxisBox.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace marrowick::routing {

class OptimizeTrials;
class RoutingHost;
class RoutingPassJob;

// A routing pass's connections routed ahead in batches of BATCH_SIZE: each
// connection of a batch on its own copy of the board as the batch found it,
// on worker threads; then, in the pass's order, what a copy changed (the
// items it removed and those it added) is done on the real board where it is
// still valid there: where its region, grown by the largest clearance, meets
// nothing that the batch's earlier connections changed, and where it holds
// only traces and vias. Otherwise the connection is routed again on the real
// board. The batch size is fixed and a copy sees nothing of the others, so
// the board after a pass is the same for any number of threads.
//
// Threads: every member function is for the pass job's thread; the trials
// read only what they captured (a copy of the job's state at the batch's
// start).
class RoutingPassBatch {
public:
    static constexpr std::size_t BATCH_SIZE = 16;
    static constexpr std::size_t LOOKAHEAD = 4 * BATCH_SIZE;

    // What one connection of a batch did on the real board.
    struct Result {
        bool connected = false;
        // The items the connection ripped up, and their nets.
        int ripped = 0;
        std::set<int> rippedNets;
    };
    // How the batches' connections reached the real board.
    struct Counters {
        int applied = 0;       // the copy's changes done on the real board
        int deferred = 0;      // tried again later: their region met an earlier one's
        int routedInPlace = 0; // routed on the real board: no copy, or changes no copy carries
    };
    // What routing one connection reads of the pass job, taken for the
    // connections routed on copies.
    struct JobState {
        JobSettings settings;
        std::vector<board::LayerTraceCosts> layerTraceCosts;
        StopRule stopRule;
        std::set<int> planeMissNets;
        int startRipupCost = 0;
        bool noFanout = false;
    };
    // One (item, net) of the pass.
    struct Connection {
        board::BoardItemPtr item;
        int net = 0;
    };

    // threads < 1 counts as 1. job outlives the batch.
    RoutingPassBatch(RoutingPassJob& job, RoutingHost& host, int threads);
    ~RoutingPassBatch();
    RoutingPassBatch(const RoutingPassBatch&) = delete;
    RoutingPassBatch& operator=(const RoutingPassBatch&) = delete;

    // Routes a batch of up to BATCH_SIZE connections from the front of the
    // queue (among its first LOOKAHEAD) and takes them out of it; one result
    // for each, in the queue's order. Those whose copy's changes met an
    // earlier one's stay in the queue for a later batch; the queue's first
    // connection is always routed, unless a stop came first.
    std::vector<Result> route(std::vector<Connection>& queue, int passNumber);

    const Counters& counters() const { return counters_; }

private:
    struct Trial;
    struct Change;

    // Routes the connection (item id, net) on the host's board, a copy.
    // Runs on a worker thread.
    static void routeOnCopy(RoutingHost& host, const JobState& basis, std::pair<int, int> key,
                            int passNumber, std::size_t layers, Trial& trial);
    // The box in which the connection's path likely runs.
    geometry::AxisBox estimate(const Connection& connection) const;
    // The connection on the real board, its region recorded.
    Result routeInPlace(const Connection& connection, int passNumber, std::vector<geometry::AxisBox>& region);
    // Does the trial's changes on the real board.
    Result apply(const Connection& connection, const Trial& trial);
    bool meetsClaimed(const std::vector<geometry::AxisBox>& region) const;
    void claim(std::vector<geometry::AxisBox> region);

    RoutingPassJob* job_;
    RoutingHost* host_;
    std::unique_ptr<OptimizeTrials> trials_;
    // By connection of the batch: the regions (per layer) that its changes
    // on the real board cover.
    std::vector<std::vector<geometry::AxisBox>> claimed_;
    Counters counters_;
    double estimateMargin_ = 0.0;
    bool copyable_ = true;
};

} // namespace marrowick::routing
