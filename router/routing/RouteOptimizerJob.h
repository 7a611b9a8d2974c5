#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/OptimizeSweepCursor.h"
#include "router/routing/OptimizeTrials.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/RealPoint.h"

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace marrowick::board {
class BoardItem;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

class RoutingHost;

// Improves the routing one via or trace at a time: sweeps over the board in
// a fixed spatial order, rips each item up with the connection chains
// through it, reroutes with a few quiet routing passes and keeps the result
// only when it is strictly better (fewer open connections, else fewer vias,
// else a lower route cost metric); otherwise the board goes back to the
// undo snapshot taken before the rip-up. Passes repeat until two in a row
// bring nothing, the settings' pass count is reached or the optimiser's own
// time budget is used up; a rerouting under way when the budget ends is
// undone, so the board is the best one found so far.
//
// Each rerouting is first tried on a copy of the board (OptimizeTrials, on
// the settings' optimiser threads): the next TRIAL_BATCH items of the sweep
// are tried at once on copies of the same board, and those whose trials are
// accepted are rerouted again on the real board in sweep order, each kept
// only if it is still better there. Rejected trials never touch the real
// board, and the batches do not depend on the number of threads, so neither
// does the result.
//
// Threads: runs on the host's worker thread and holds the board's write lock
// for one item at a time; currentPosition may be read from any thread. The
// incomplete-connection count is called from the trial threads as well.
class RouteOptimizerJob {
public:
    static constexpr int MAX_PASSES_PER_ITEM = 6;
    static constexpr int HIGH_RIPUP_FACTOR = 10;
    // Items tried at once on one board state: a fixed number, so that the
    // result does not depend on the number of threads.
    static constexpr int TRIAL_BATCH = 16;

    // The incomplete connections of the board from a freshly computed rats
    // nest.
    using IncompleteCount = std::function<int(board::RouterBoard&)>;

    // host and settings must outlive the job. Without a count the job builds
    // a fresh rats nest each time.
    RouteOptimizerJob(RoutingHost& host, JobSettings& settings);
    RouteOptimizerJob(RoutingHost& host, JobSettings& settings, IncompleteCount incompleteCount);
    // The incomplete connections of a rats nest built from the board now.
    static int freshIncompleteCount(board::RouterBoard& board);
    ~RouteOptimizerJob();
    RouteOptimizerJob(const RouteOptimizerJob&) = delete;
    RouteOptimizerJob& operator=(const RouteOptimizerJob&) = delete;

    // The whole optimisation; a stop simply ends it, and so does the end of
    // the settings' time budget (told on standard output).
    void run();
    // One sweep over the board; true when some item was improved (or when
    // the high-cost phase ends).
    bool runOptimizePass(int passNumber, bool useSettingsLayerCosts, int maxPasses);
    // Rips up and reroutes around one item on the real board; true when the
    // new routing was kept.
    bool optimizeItem(board::BoardItem& item, int passNumber, bool useSettingsLayerCosts);

    // Where the sweep is, while a pass runs.
    std::optional<geometry::RealPoint> currentPosition() const;

    // The rip-up cost for the item: the start cost, ten times that in the
    // high-cost phase, and 0.6 of it (rounded) for a trace.
    static int ripupCostFor(int startRipupCost, bool highCostPhase, bool trace);
    // The acceptance of a rerouting: fewer open connections, else fewer vias,
    // else a strictly lower metric.
    static bool accepts(int openBefore, int openAfter, int viasBefore, int viasAfter, double metric,
                        double currentMetric);
    // The weighted trace length: length x (half width + clearance to class
    // 1) over the traces up to push-locked, push-locked ones counting half.
    static double routeCostMetric(const board::RouterBoard& board);
    // Every item a trace that is not user-locked (true for none).
    static bool isOptimizableGroup(const board::ItemSet& items);

    bool highCostPhase() const { return highCostPhase_; }
    double currentMetric() const { return currentMetric_; }
    board::RouterBoard& board() const { return *board_; }
    // Passes run so far.
    int passesRun() const { return passesRun_; }
    // The last run ended because its time budget was used up.
    bool budgetUsedUp() const { return budgetUsedUp_; }

    // Every connection that the routing passes left open, with the
    // terminals its group held: (item id, net) -> terminal ids.
    using OpenGroups = std::map<std::pair<int, int>, std::vector<int>>;
    // What a rerouting is judged against: the board before it, and the phase.
    struct RerouteBasis {
        int openBefore = 0;
        double currentMetric = 0.0;
        std::shared_ptr<const OpenGroups> openGroups;
        int startRipupCost = 0;
        bool highCostPhase = false;
        bool useSettingsLayerCosts = false;
    };
    // Rips up the item with what goes with it and reroutes on host.board();
    // an outcome that is not accepted leaves that board as it was.
    static OptimizeTrials::Outcome rerouteItem(RoutingHost& host, JobSettings& settings,
                                               const IncompleteCount& incompleteCount, board::BoardItem& item,
                                               const RerouteBasis& basis);

private:
    friend class OptimizeSweepCursor;

    void showCounts(int viaCount);
    void reportPass(int passNumber, int maxPasses);
    void runPasses();
    // The basis of reroutings on the board as it is now.
    RerouteBasis basisNow(bool useSettingsLayerCosts);
    // Trials of the next batch of items after the cursor on the board as it
    // is now, and the accepted ones rerouted on the real board; false at the
    // end of the sweep or at a stop.
    bool sweepOn(OptimizeTrials& trials, int passNumber, int maxPasses, bool useSettingsLayerCosts, bool& improved);
    std::shared_ptr<const OpenGroups> openGroups();
    void forgetBoardState();
    void setPosition(const std::optional<OptimizeSweepCursor::SweepKey>& key);

    // The host that items are rerouted through: the caller's, during run()
    // one that also stops at the time budget.
    RoutingHost* host_;
    JobSettings* settings_;
    board::RouterBoard* board_;
    IncompleteCount incompleteCount_;
    double currentMetric_ = 0.0;
    bool highCostPhase_ = false;
    bool budgetUsedUp_ = false;
    int passesRun_ = 0;
    // What the board held after the last item; a rejected rerouting leaves
    // the board as it was, so both stay valid until one is accepted.
    std::optional<int> knownOpen_;
    std::shared_ptr<const OpenGroups> openGroups_;

    // The sweep of the pass under way; only the job's thread uses it.
    std::unique_ptr<OptimizeSweepCursor> cursor_;
    // The key of the item last decided, for currentPosition.
    mutable std::mutex positionMutex_;
    std::optional<OptimizeSweepCursor::SweepKey> position_;
    std::int64_t reportStart_ = 0;
};

} // namespace marrowick::routing
