#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/StopRule.h"
#include "router/board/BoardItem.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/LayerTraceCosts.h"
#include "router/geometry/AxisBox.h"

#include <array>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <condition_variable>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace marrowick::routing {

class BoardCopy;
class OptimizeTrials;
class RoutingHost;
class RoutingPassJob;

// A routing pass's connections routed ahead on replicas of the board, on
// worker threads, up to UNDER_WAY at a time. Each trial is started with a
// connection among the queue's first LOOKAHEAD whose likely region keeps
// apart from those of the trials under way, on the board as it stands: its
// replica (built from a BoardCopy, then following the real board's changes;
// the trial's own changes are taken back) catches up with it first. The
// trials are decided in the order they were started: what a trial changed
// (the items it removed and those it added) is done on the real board
// unless its region, grown by the largest clearance, meets what the
// decisions since its start changed on the same nets, or the items it adds
// breach there what they did not breach on its replica, or its path no
// longer joins what it joined there; then the connection goes back to the
// front of the queue. A connection whose changes hold more than traces and
// vias is routed again on the real board. After every decision new trials
// start, so a slow trial holds back only its own decision and the starts
// after the next UNDER_WAY ones, not the threads.
//
// Which trial starts, on which replica and on what board depends on the
// sequence of decisions alone, never on the threads or on timing: the board
// after a pass is the same for any number of threads.
//
// Threads: every member function is for the pass job's thread; a trial
// touches its replica and reads only what it captured; the replicas pass
// between the threads through the trials' queue (OptimizeTrials); dropped
// replicas and copies are let go on a thread of their own (dispose).
class RoutingPassBatch {
public:
    // Trials under way at most, and the replicas they take turns on.
    static constexpr std::size_t UNDER_WAY = 16;
    static constexpr std::size_t REPLICAS = 16;
    static constexpr std::size_t LOOKAHEAD = 256;

    // What one connection of a batch did on the real board.
    struct Result {
        // The connection: its item's id and the net.
        int itemId = 0;
        int net = 0;
        bool connected = false;
        // The items the connection ripped up, and their nets.
        int ripped = 0;
        std::set<int> rippedNets;
        // The nets that its refused paths would have ripped up: they stayed
        // in place; the rip history and the nets routed again count them,
        // the pass's rip-ups do not.
        std::set<int> refusedNets;
        // Failed with its search cut short by the step bound.
        bool searchBounded = false;
        // Its last search, wherever it ran (figures only): whether it reached
        // a destination, and its effort by the router's counters.
        struct SearchFigures {
            bool hit = false;
            std::int64_t milliseconds = 0;
            std::int64_t steps = 0;
            std::int64_t cells = 0;
        } search;
        // Routed with rip-ups under the rip-up trial, then taken back since
        // what it ripped up found no way again (figures only: the last
        // search then was one of those, not the connection's own). It may
        // still be connected, routed after that without rip-up.
        bool takenBack = false;
        // Under the rip-up trial: the board kept changes of it; and how many
        // trials of the pass had changed the board when it started (-1: no
        // trial ran).
        bool changedBoard = false;
        int changesSeen = -1;
        // Time of its search and insertion, on a replica or in place
        // (figures only).
        double seconds = 0.0;
        // Under the rip-up trial, where that time went (figures only): the
        // connection's own search with rip-up; the ripped nets routed again
        // without it, and of that the searches that found no way; the second
        // rip-up of those left open, with what it opened routed again; the
        // tries after a take-back (the failed nets spared, then no rip-up).
        struct TrialSeconds {
            double own = 0.0;
            double again = 0.0;
            double againFailed = 0.0;
            double third = 0.0;
            double leaving = 0.0;
        } trial;
    };
    // How the batches' connections reached the real board.
    struct Counters {
        int applied = 0;       // the copy's changes done on the real board
        int deferred = 0;      // tried again later: their region met an earlier one's
        // Of the applied ones: their region met an earlier one's of other
        // nets and their items breached nothing more on the board than on
        // the copy. Of the deferred ones: they did.
        int checkedIn = 0;
        int checkedBack = 0;
        int routedInPlace = 0; // routed on the real board: no copy, or changes no copy carries
        // Where the time went (figures only: they never steer the routing).
        int trials = 0;           // connections routed on replicas
        long inFlightSum = 0;     // trials under way, summed over the decisions
        double waitSeconds = 0.0; // the pass job's thread waiting for trials
        double trialSeconds = 0.0; // the trials' own time, summed over the threads
        double trialCpuSeconds = 0.0; // the processor time they took
        // Of that, the trials deferred: work done again later.
        double deferredCpuSeconds = 0.0;
        double inPlaceSeconds = 0.0; // connections routed on the real board
        // The pass job's thread starting trials (of that, taking the board
        // copies that replicas are built from) and deciding them (doing or
        // taking back their changes on the real board, keeping the changes
        // for the replicas); the workers' processor time building replicas
        // and bringing them up to date before their trials.
        double startSeconds = 0.0;
        double copySeconds = 0.0;
        double decideSeconds = 0.0;
        double prepareCpuSeconds = 0.0;
        // Decisions made while no trial could start beside the next one
        // decided (every queued region met one under way), with UNDER_WAY
        // under way and more queued, and with the queue empty.
        int lonelyDecisions = 0;
        int fullDecisions = 0;
        int drainDecisions = 0;
        // The trials scheduled on the threads given as they were started and
        // decided, each taking the processor time it took: the wall time of
        // the passes' trials on an idle machine, also when measured on a
        // loaded one (there waitSeconds is longer).
        double scheduledSeconds = 0.0;
        // The same on 1, 2, 4, 8 and 16 threads: the sequence of trials and
        // decisions is the same for any number.
        static constexpr std::array<int, 5> SCHEDULED_THREADS{1, 2, 4, 8, 16};
        std::array<double, 5> scheduledOn{};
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
        bool squareRipupGrowth = false;
        bool partingCheck = true;
        // By net: how often its routes ripped up others, how often others
        // ripped it up (the pass job's rip history, which raises the rip-up
        // cost of a net caught in a cycle).
        std::map<int, std::pair<int, int>> ripHistory;
        // The pass routes with the rip-up trial: a trial runs the whole of
        // it on its replica.
        bool ripupTrial = false;
        // The trials of the pass that changed the board so far.
        int trialChanges = 0;
    };
    // Per layer: boxes that a connection's changes cover, each grown by the
    // layer's largest clearance.
    using Region = std::vector<std::vector<geometry::AxisBox>>;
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

    // The board may have changed outside the trials (the tidy-up after a
    // pass): the replicas are built again; trials under way are dropped.
    void beginPass();

    // The board was changed outside the trials while none was under way (a
    // connection routed on it by the pass job itself): the replicas, which
    // follow only the batches' decisions, are built again.
    void boardChangedOutside();

    // Starts trials from the queue (taking their connections out of it) while
    // replicas are free, then decides the oldest trial under way; its result,
    // or none when it went back to the queue or a stop came (then every
    // trial under way is dropped).
    std::vector<Result> route(std::deque<Connection>& queue, int passNumber);
    // No trial under way.
    bool idle() const { return underWay_.empty(); }

    const Counters& counters() const { return counters_; }

private:
    struct Trial;
    struct Change;
    struct Claim;
    struct Replica;

    // Routes the connection (item id, net) on the host's board, a replica,
    // and takes back what it did there. Runs on a worker thread.
    static void routeOnReplica(RoutingHost& host, const JobState& basis, std::pair<int, int> key,
                            int passNumber, std::size_t layers, Trial& trial);
    // The box in which the connection's path likely runs (computed once per
    // pass and connection).
    const geometry::AxisBox& estimate(const Connection& connection);
    // Starts a trial of the queue's connection at index on a free replica.
    void start(std::deque<Connection>& queue, std::size_t index, int passNumber);
    // Decides the oldest trial under way.
    std::vector<Result> decide(std::deque<Connection>& queue, int passNumber);
    // The real board's changes since beginChange, kept for the replicas;
    // their region is claimed against the trials under way. A decision that
    // changed nothing (null) began none.
    void beginChange();
    void endChange(const Region* region);
    // Takes back what was done on the real board since beginChange.
    void takeBackChange();
    // Every replica is built again from a copy of the board.
    void dropReplicas();
    // Lets go of dropped replicas and a stale copy on a thread of its own
    // when there are workers: taking sixteen boards apart held the pass
    // job's thread at every pass's start. Nothing else reads them: only the
    // trials under way, which keep their own share, touch a replica.
    void dispose(std::vector<std::shared_ptr<Replica>> replicas, std::shared_ptr<const BoardCopy> copy);
    // The trials under way are told to stop, waited for and forgotten.
    void dropTrials();

    // The connection on the real board, its region recorded.
    Result routeInPlace(const Connection& connection, int passNumber, Region& region);
    // Does the trial's changes on the real board. With check, none when an
    // item the copy added breaches more there than on the copy, or the
    // path no longer joins what it joined there (then the caller takes the
    // changes back).
    std::optional<Result> apply(const Connection& connection, const Trial& trial, bool check);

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
        // The trial whose turn it is; the others on the replica wait.
        std::mutex mutex;
        std::condition_variable turnChanged;
        std::size_t current = 0;
        void waitForTurn(std::size_t turn);
        void endTurn();

        std::shared_ptr<board::RouterBoard> board;
        std::size_t synced = 0; // changes done on it
        board::RouterBoard& prepare(const ReplicaSync& sync);
    };

    RoutingPassJob* job_;
    RoutingHost* host_;
    std::unique_ptr<OptimizeTrials> trials_;
    // The trials under way, oldest first.
    std::deque<std::shared_ptr<Trial>> underWay_;
    // The regions and nets of the real board's changes, by decision number
    // since the pass began; only those after the oldest trial's start are
    // kept.
    std::deque<Claim> claims_;
    int claimsBase_ = 0;
    int decisions_ = 0;
    std::vector<std::shared_ptr<Replica>> replicas_;
    // By replica: a trial was started on it since it was last dropped (its
    // board is built by then), as the pass job's thread knows it.
    std::vector<bool> replicaBuilt_;
    // By replica: the turns handed out to trials.
    std::vector<std::size_t> replicaTurns_;
    // Trials started so far.
    std::size_t started_ = 0;
    // The real board's changes since the replicas' copy, decision by decision.
    std::vector<std::shared_ptr<const Change>> changes_;
    // The copy that missing replicas are built from; null once the board
    // changed since.
    std::shared_ptr<const BoardCopy> copy_;
    // By (item id, net), for the pass.
    std::map<std::pair<int, int>, geometry::AxisBox> estimates_;
    Counters counters_;
    // The trials' schedules (counters_.scheduledSeconds, scheduledOn): when
    // each thread comes free, and the time of the last decision.
    struct Schedule {
        std::vector<double> freeAt;
        double now = 0.0;
        // Starts a trial of the given length at the last decision; then
        // the decision waits for it. The time added.
        double run(double startedAt, double seconds);
    };
    std::vector<Schedule> schedules_;
    double estimateMargin_ = 0.0;
    bool copyable_ = true;
    // The last dispose's work under way; waited for by the next and at the
    // end (declared last: it ends before the rest goes).
    std::future<void> disposal_;
};

} // namespace marrowick::routing
