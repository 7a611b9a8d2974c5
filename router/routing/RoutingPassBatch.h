#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/StopRule.h"
#include "router/board/BoardItem.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/LayerTraceCosts.h"
#include "router/geometry/AxisBox.h"

#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace marrowick::routing {

class BoardCopy;
class OptimizeTrials;
class RoutingHost;
class RoutingPassJob;

// A routing pass's connections routed ahead in batches of up to BATCH_SIZE:
// the queue's first connection and those after it whose likely regions keep
// apart. Each connection of a batch is routed on its own replica of the board
// as the batch found it (replica k for the batch's k-th connection: built
// from a BoardCopy at the start of a pass, then following the real board's
// changes batch by batch, the trial's own changes taken back), on worker
// threads. Then, in the queue's order, what a replica changed (the items it
// removed and those it added) is done on the real board where its region,
// grown by the largest clearance, meets nothing that the batch's earlier
// connections changed; otherwise the connection waits for a later batch. A
// connection whose changes hold more than traces and vias is routed again on
// the real board. The batch size is fixed and a replica's history depends on
// the batches alone, so the board after a pass is the same for any number of
// threads.
//
// Threads: every member function is for the pass job's thread; a trial
// touches its replica and reads only what it captured (the job's state at
// the batch's start); the replicas pass between the threads through the
// trials' queue (OptimizeTrials).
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

    // The board may have changed outside the batches (the tidy-up after a
    // pass): the replicas are built again.
    void beginPass();

    // Routes a batch of up to BATCH_SIZE connections from the front of the
    // queue (among its first LOOKAHEAD) and takes them out of it; one result
    // for each, in the queue's order. Those whose copy's changes met an
    // earlier one's stay in the queue for a later batch; the queue's first
    // connection is always routed, unless a stop came first.
    std::vector<Result> route(std::deque<Connection>& queue, int passNumber);

    const Counters& counters() const { return counters_; }

private:
    struct Trial;
    struct Change;

    // Routes the connection (item id, net) on the host's board, a replica,
    // and takes back what it did there. Runs on a worker thread.
    static void routeOnReplica(RoutingHost& host, const JobState& basis, std::pair<int, int> key,
                            int passNumber, std::size_t layers, Trial& trial);
    // The box in which the connection's path likely runs.
    geometry::AxisBox estimate(const Connection& connection) const;
    // Ends the batch's snapshot level of the real board; its changes are
    // kept for the replicas.
    void recordBatchChanges();

    // The connection on the real board, its region recorded.
    Result routeInPlace(const Connection& connection, int passNumber, std::vector<geometry::AxisBox>& region);
    // Does the trial's changes on the real board.
    Result apply(const Connection& connection, const Trial& trial);
    bool meetsClaimed(const std::vector<geometry::AxisBox>& region) const;
    void claim(std::vector<geometry::AxisBox> region);

    // What a replica needs to catch up with the real board.
    struct ReplicaSync {
        std::shared_ptr<const BoardCopy> copy; // null when no replica is missing
        std::vector<std::shared_ptr<const Change>> changes;
        int lastId = 0;
        board::DiagnosticsLevel level;
    };
    // A board kept for the trials of one place in the batches: built from a
    // copy, then following the real board's changes. Only the trial that
    // holds it touches it.
    struct Replica {
        std::shared_ptr<board::RouterBoard> board;
        std::size_t synced = 0; // changes done on it
        board::RouterBoard& prepare(const ReplicaSync& sync);
    };

    RoutingPassJob* job_;
    RoutingHost* host_;
    std::unique_ptr<OptimizeTrials> trials_;
    // By connection of the batch: the regions (per layer) that its changes
    // on the real board cover.
    std::vector<std::vector<geometry::AxisBox>> claimed_;
    // One per place in a batch.
    std::vector<std::shared_ptr<Replica>> replicas_;
    // The real board's changes since the replicas' copy, batch by batch.
    std::vector<std::shared_ptr<const Change>> changes_;
    Counters counters_;
    double estimateMargin_ = 0.0;
    bool copyable_ = true;
};

} // namespace marrowick::routing
