/*
 * Improves a routed board by ripping up connections item by item, routing them again and keeping a
 * result that scores better. run sets the time budget and repeats passes; a pass sweeps the board
 * with a cursor in batches. Each batch is first tried on copies of the board, and what the trials
 * accept is rerouted on the real board, where it must win again. rerouteItem does the work in both
 * places and undoes a refused try. The open count, open groups and metric of the current board are
 * remembered between items, so they must be renewed whenever an accepted rerouting changes it.
 */
#include "router/routing/RouteOptimizerJob.h"

#include "router/routing/BoardCopy.h"
#include "router/routing/DeadlineRoutingHost.h"
#include "router/routing/OptimizeSweepCursor.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/board/RouterBoard.h"
#include "router/board/Trace.h"
#include "router/board/UnitTransformation.h"
#include "router/board/output/BoardStatusBar.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace marrowick::routing {

namespace {

constexpr float REPORT_INTERVAL_SECONDS = 10.0F;

int viaCount(const board::RouterBoard& board) { return static_cast<int>(board.allVias().size()); }

// The board's own unit transformation: board units to the design's unit.
double toUserUnits(const board::RouterBoard& board, double length) {
    const board::DesignContext& context = board.designContext();
    // A resolution of 0 or less counts as 1, which keeps the division below defined.
    const int resolution = context.resolution() > 0 ? context.resolution() : 1;
    const board::UnitTransformation units(1.0, context.unit(), 1.0 / resolution, context.unit());
    return units.boardToUser(length);
}

// The ids of the items of the group that the router may not rip up: what
// the group connects, whatever traces it runs on.
std::vector<int> terminalsOfGroup(const board::BoardItem& item, int net) {
    // The ids keep the order in which connectedItems gives them. rerouteItem compares two such
    // lists with !=, so a different order counts as a change too.
    std::vector<int> ids;
    for (const board::BoardItemPtr& member : item.connectedItems(net))
        if (!member->isPushable()) ids.push_back(member->getId());
    return ids;
}

} // namespace

RouteOptimizerJob::RouteOptimizerJob(RoutingHost& host, JobSettings& settings)
    : RouteOptimizerJob(host, settings, freshIncompleteCount) {}

int RouteOptimizerJob::freshIncompleteCount(board::RouterBoard& board) { return RatsNest(board).incompleteCount(); }

RouteOptimizerJob::RouteOptimizerJob(RoutingHost& host, JobSettings& settings, IncompleteCount incompleteCount)
    : host_(&host), settings_(&settings), board_(&host.board()), incompleteCount_(std::move(incompleteCount)) {
    // Refused here, because an empty function would otherwise throw only at the first count, in
    // the middle of a pass.
    if (!incompleteCount_) throw std::invalid_argument("RouteOptimizerJob: no count of incomplete connections");
}

RouteOptimizerJob::~RouteOptimizerJob() = default;

void RouteOptimizerJob::run() {
    if (board_->getTestLevel() != board::DiagnosticsLevel::QUIET)
        geometry::Diagnostics::line(
            "optimizer start: " + std::to_string(viaCount(*board_)) + " vias, trace length " +
            std::to_string(static_cast<std::int64_t>(std::floor(board_->totalTraceLength() + 0.5))));
    // Each run starts with the raised rip-up cost; runOptimizePass drops it after the first
    // completed pass that improves nothing.
    highCostPhase_ = true;
    budgetUsedUp_ = false;
    const int maxPasses = settings_->optimizerPasses;
    host_->reportRoutingProgress(1, 1, maxPasses, 0, 0, 0, 0);
    // A negative limit runs no pass at all, while 0 means no limit on their number (see
    // runPasses).
    if (maxPasses < 0) return;
    const int budgetSeconds = settings_->optimizerTimeLimitSeconds;
    if (budgetSeconds <= 0) {
        runPasses();
        return;
    }
    const geometry::Clock& clock = board_->clock();
    RoutingHost* caller = host_;
    // The factor is 64 bits wide, so a large budget does not overflow int: 90 s becomes a deadline
    // 90000 ms from now.
    DeadlineRoutingHost budget(*caller, clock, clock.nowMilliseconds() + 1000LL * budgetSeconds);
    // From here the passes see the deadline as a stop request of their host. The wrapper lives on
    // this stack frame, so host_ must point to the caller again before it goes, also when a pass
    // throws.
    host_ = &budget;
    try {
        runPasses();
    } catch (...) {
        host_ = caller;
        throw;
    }
    host_ = caller;
    // A stop asked for by the caller takes precedence: the budget counts as used up only if the
    // deadline was seen and the caller did not stop the run.
    budgetUsedUp_ = budget.deadlineSeen() && !caller->isStopRequested();
    if (budgetUsedUp_)
        geometry::Diagnostics::line("optimizer stopped: its time budget of " + std::to_string(budgetSeconds) +
                                    " s is used up; the best routing so far is kept");
}

void RouteOptimizerJob::runPasses() {
    const int maxPasses = settings_->optimizerPasses;
    // Starting with true means that the run ends after two passes in a row without improvement,
    // not after one. As odd passes use the layer costs of the settings and even ones do not, both
    // ways have then failed.
    bool previousImproved = true;
    for (int p = 1;; ++p) {
        const bool improved = runOptimizePass(p, p % 2 == 1, maxPasses);
        reportPass(p, maxPasses);
        if (!improved && !previousImproved) return;
        if (maxPasses != 0 && p >= maxPasses) return;
        if (host_->isStopRequested()) return;
        previousImproved = improved;
    }
}

void RouteOptimizerJob::reportPass(int passNumber, int maxPasses) {
    host_->reportRoutingProgress(1, passNumber, maxPasses, 0, 0, 0, 0);
    if (settings_->writeResultAfterPass) host_->exportPassResult();
}

void RouteOptimizerJob::showCounts(int vias) {
    host_->statusBar().showOptimizerProgress(vias, toUserUnits(*board_, board_->totalTraceLength()));
}

void RouteOptimizerJob::setPosition(const std::optional<OptimizeSweepCursor::SweepKey>& key) {
    // The lock lets another thread read a position whose x and y belong to the same key.
    std::lock_guard lock(positionMutex_);
    position_ = key;
}

std::optional<geometry::RealPoint> RouteOptimizerJob::currentPosition() const {
    std::lock_guard lock(positionMutex_);
    if (!position_) return std::nullopt;
    return geometry::RealPoint{position_->x, position_->y};
}

bool RouteOptimizerJob::runOptimizePass(int passNumber, bool useSettingsLayerCosts, int maxPasses) {
    ++passesRun_;
    showCounts(viaCount(*board_));
    cursor_ = std::make_unique<OptimizeSweepCursor>(*board_);
    setPosition(cursor_->lastKey());
    // Measured again for each pass, and the remembered counts are dropped with it, since they hold
    // only for the board they were taken from.
    currentMetric_ = routeCostMetric(*board_);
    forgetBoardState();
    bool improved = false;
    const int threads =
        settings_->threads > 0 ? settings_->threads : OptimizeTrials::machineThreads();
    OptimizeTrials trials(*host_, threads);
    reportStart_ = board_->clock().nowMilliseconds();
    // The body is empty because sweepOn does a whole round per call and returns false at the end
    // of the sweep or on a stop.
    while (sweepOn(trials, passNumber, maxPasses, useSettingsLayerCosts, improved)) {
    }
    // A stop leaves the position where it is.
    if (host_->isStopRequested()) return improved;
    cursor_.reset();
    setPosition(std::nullopt);
    if (highCostPhase_ && !improved) {
        // One more pass with the normal rip-up cost.
        highCostPhase_ = false;
        // Reported as an improvement although there was none, so that runPasses does not count
        // this pass as a failure. If pass 1 ends here and passes 2 and 3 improve nothing, the run
        // ends after pass 3.
        return true;
    }
    return improved;
}

// Does one round: tries up to TRIAL_BATCH items on copies of the board, then reroutes the accepted
// ones on the board itself. Sets improved only for what was kept on the real board and leaves it
// alone otherwise.
bool RouteOptimizerJob::sweepOn(OptimizeTrials& trials, int passNumber, int maxPasses, bool useSettingsLayerCosts,
                                bool& improved) {
    if (host_->isStopRequested()) return false;
    // Taken anew in each round, because the round before may have changed the board.
    std::optional<BoardCopy> copy = BoardCopy::take(*board_);
    if (!copy) {
        // A board that cannot be copied is optimised in place, item by item.
        const board::BoardItemPtr item = cursor_->next();
        if (!item) return false;
        setPosition(cursor_->lastKey());
        const auto lock = board_->writeLock();
        if (optimizeItem(*item, passNumber, useSettingsLayerCosts)) improved = true;
        // Called whether or not the rerouting was kept, as a refused one may have removed items
        // and restored them.
        cursor_->boardChanged();
        return true;
    }
    // One basis serves the whole batch, so every trial is judged against the same board state.
    const RerouteBasis basis = basisNow(useSettingsLayerCosts);
    trials.setState(std::make_shared<const BoardCopy>(std::move(*copy)),
                    [settings = *settings_, count = incompleteCount_, basis](RoutingHost& host, int itemId) {
                        const board::BoardItemPtr item = host.board().getItemById(itemId);
                        if (!item) return OptimizeTrials::Outcome{};
                        // rerouteItem takes the settings by non-const reference, so each trial
                        // gets its own copy and cannot change what another one reads.
                        JobSettings own = settings;
                        return rerouteItem(host, own, count, *item, basis);
                    });
    host_->statusBar().setMessage("Optimizing route, pass " + std::to_string(passNumber));
    std::vector<std::pair<int, OptimizeSweepCursor::SweepKey>> batch;
    while (static_cast<int>(batch.size()) < TRIAL_BATCH) {
        const board::BoardItemPtr item = cursor_->next();
        if (!item) break;
        // The key is stored now because the cursor moves on with the next item, while the position
        // is shown only when the outcome arrives.
        batch.emplace_back(item->getId(), cursor_->lastKey());
        // The id is passed, not the pointer: the trial has to find the matching item on its own
        // copy of the board.
        trials.submit(item->getId());
    }
    if (batch.empty()) return false;
    std::vector<int> accepted;
    for (const auto& [itemId, key] : batch) {
        // Outcomes are matched to items by order alone, so this loop must take them in the order
        // in which they were submitted.
        const OptimizeTrials::Outcome outcome = trials.takeNext();
        setPosition(key);
        if (outcome.accepted) accepted.push_back(itemId);
        const std::int64_t now = board_->clock().nowMilliseconds();
        if (static_cast<float>(now - reportStart_) / 1000.0F >= REPORT_INTERVAL_SECONDS) {
            reportPass(passNumber, maxPasses);
            reportStart_ = now;
        }
        if (host_->isStopRequested()) {
            // The accepted items gathered so far are dropped as well; this batch has not touched
            // the real board yet.
            trials.cancelAll();
            return false;
        }
    }
    // What the trials accepted is rerouted on the real board, in sweep
    // order: the first on the very board of its trial, the others on the
    // board the ones before them changed, each kept only if it is still
    // better there. An item an earlier rerouting took away is passed over.
    for (const int itemId : accepted) {
        if (host_->isStopRequested()) return false;
        const board::BoardItemPtr item = board_->getItemById(itemId);
        if (!item) continue;
        // One item is one step: painters wait for its end.
        const auto lock = board_->writeLock();
        if (optimizeItem(*item, passNumber, useSettingsLayerCosts)) improved = true;
        cursor_->boardChanged();
    }
    return true;
}

RouteOptimizerJob::RerouteBasis RouteOptimizerJob::basisNow(bool useSettingsLayerCosts) {
    // Counted only when forgetBoardState has cleared the value; after an accepted rerouting
    // optimizeItem fills it in from the outcome.
    if (!knownOpen_) knownOpen_ = incompleteCount_(*board_);
    RerouteBasis basis;
    basis.openBefore = *knownOpen_;
    basis.currentMetric = currentMetric_;
    basis.openGroups = openGroups();
    basis.startRipupCost = settings_->startRipupCost;
    basis.highCostPhase = highCostPhase_;
    basis.useSettingsLayerCosts = useSettingsLayerCosts;
    return basis;
}

// The cost is worked out in 64 bits and clamped at the end, so the high factor cannot overflow
// int. Traces cost 0.6 of the rest, rounded to the nearest: without the high factor, a start cost
// of 11 gives 6.6 and so 7. The lower bound is written as a difference because 2147483648 does not
// fit an int.
int RouteOptimizerJob::ripupCostFor(int startRipupCost, bool highCostPhase, bool trace) {
    std::int64_t cost = startRipupCost;
    if (highCostPhase) cost *= HIGH_RIPUP_FACTOR;
    if (trace) cost = static_cast<std::int64_t>(std::floor(static_cast<double>(cost) * 0.6 + 0.5));
    return static_cast<int>(std::clamp<std::int64_t>(cost, -2147483647 - 1, 2147483647));
}

// Compares in strict order: open connections, then vias, then the metric. With 3 open before and
// after, going from 10 vias to 9 is accepted even if the metric rises, but 4 open is refused
// whatever the vias. A full tie is refused, so an equal result does not replace the present one.
bool RouteOptimizerJob::accepts(int openBefore, int openAfter, int viasBefore, int viasAfter, double metric,
                                double currentMetric) {
    if (openAfter != openBefore) return openAfter < openBefore;
    if (viasAfter != viasBefore) return viasAfter < viasBefore;
    return metric < currentMetric;
}

bool RouteOptimizerJob::optimizeItem(board::BoardItem& item, int passNumber, bool useSettingsLayerCosts) {
    host_->statusBar().setMessage("Optimizing route, pass " + std::to_string(passNumber));
    const OptimizeTrials::Outcome outcome =
        rerouteItem(*host_, *settings_, incompleteCount_, item, basisNow(useSettingsLayerCosts));
    if (!outcome.accepted) return false;
    // Must come before the next assignment, since it clears knownOpen_ too. The open groups are
    // left empty and are gathered again when the next basis is made.
    forgetBoardState();
    knownOpen_ = outcome.openAfter;
    currentMetric_ = outcome.metric;
    showCounts(outcome.viasAfter);
    return true;
}

// Works on the board of the given host, a trial's copy or the real one, and takes everything else
// from its arguments, so trials do not read the job's members. A refused try leaves the board as
// it was before the snapshot.
OptimizeTrials::Outcome RouteOptimizerJob::rerouteItem(RoutingHost& host, JobSettings& settings,
                                                       const IncompleteCount& incompleteCount, board::BoardItem& item,
                                                       const RerouteBasis& basis) {
    board::RouterBoard& board = host.board();
    const int viasBefore = viaCount(board);

    board::ItemSet group{item.sharedItem()};
    if (item.isTrace()) {
        const auto& trace = static_cast<const board::Trace&>(item);
        // The contacts at an end join the group only if all of them are traces without a user
        // lock; one via or pin among them leaves out that whole end.
        for (const board::ItemSet& contacts : {trace.contactsAtStart(), trace.contactsAtEnd()})
            if (isOptimizableGroup(contacts)) group.insert(contacts.begin(), contacts.end());
    }
    board::ItemSet ripSet;
    for (const board::BoardItemPtr& member : group) {
        const board::ItemSet connected = member->connectedSet(board::ConnectionScope::THROUGH_VIAS);
        ripSet.insert(connected.begin(), connected.end());
    }
    for (const board::BoardItemPtr& member : ripSet)
        if (member->isUserLocked()) return {};

    // The connections left open by the routing passes are not rerouted for
    // every item: only those whose groups the rip-up (or the rerouting) has
    // changed. Retrying the others at every step cost minutes per board and
    // closed none of them.
    const OpenGroups& openAlready = *basis.openGroups;
    const RoutingPassJob::ConnectionFilter opened = [&openAlready](const board::BoardItem& candidate, int net) {
        const auto found = openAlready.find(std::pair(candidate.getId(), net));
        // True for a connection that was not open before, or whose terminals are no longer the
        // same list: open with terminals 4 and 9 before and with 4, 9 and 12 now, it is tried
        // again.
        return found == openAlready.end() || found->second != terminalsOfGroup(candidate, net);
    };

    // Has to precede the removal, so that undo brings the ripped items back. Each return below
    // closes it, by undo or by popSnapshot.
    board.newSnapshot();
    board.removeItems(ripSet, false);
    for (const int net : item.nets()) board.combineTraces(net);
    const int ripupCost = ripupCostFor(basis.startRipupCost, basis.highCostPhase, item.isTrace());
    // Only the nets that the rip-up opened can have new open connections;
    // the passes add the nets of what they rip up on the way.
    RoutingPassJob::QuietScope scope{opened, std::set<int>{}};
    for (const board::BoardItemPtr& member : ripSet) scope.nets->insert(member->nets().begin(), member->nets().end());
    RoutingPassJob::runPasses(host, settings, MAX_PASSES_PER_ITEM, ripupCost, basis.useSettingsLayerCosts, scope);

    OptimizeTrials::Outcome outcome;
    outcome.openAfter = incompleteCount(board);
    outcome.viasAfter = viaCount(board);
    outcome.metric = routeCostMetric(board);
    const board::StopHandle* stop = host.stopHandle();
    // A stop counts as a refusal even when the numbers look better, because the passes may have
    // been cut short.
    if ((stop != nullptr && stop->isStopRequested()) ||
        !accepts(basis.openBefore, outcome.openAfter, viasBefore, outcome.viasAfter, outcome.metric,
                 basis.currentMetric)) {
        board.undo(nullptr);
        return outcome;
    }
    board.popSnapshot();
    outcome.accepted = true;
    return outcome;
}

std::shared_ptr<const RouteOptimizerJob::OpenGroups> RouteOptimizerJob::openGroups() {
    // Built once per board state and shared as const. A basis handed to the trials keeps its map
    // alive after forgetBoardState has released the job's pointer.
    if (!openGroups_) {
        auto groups = std::make_shared<OpenGroups>();
        for (const RoutingPassJob::OpenConnection& open : RoutingPassJob::incompleteGroups(*board_))
            groups->emplace(std::pair(open.item->getId(), open.net), terminalsOfGroup(*open.item, open.net));
        openGroups_ = std::move(groups);
    }
    return openGroups_;
}

void RouteOptimizerJob::forgetBoardState() {
    knownOpen_.reset();
    openGroups_.reset();
}

// Sums length times half width plus clearance over the traces, so long and wide ones weigh most. A
// trace of length 1000 with half width 100 and clearance 150 adds 250000, or 125000 when
// push-locked. Traces with other locks are left out, as are vias, which accepts compares
// separately.
double RouteOptimizerJob::routeCostMetric(const board::RouterBoard& board) {
    double sum = 0.0;
    for (const auto& trace : board.allTraces()) {
        const board::LockLevel lock = trace->getLockLevel();
        if (lock != board::LockLevel::NOT_LOCKED && lock != board::LockLevel::PUSH_LOCKED) continue;
        const int w = trace->getHalfWidth() + board.clearanceValue(trace->getClearanceClass(), 1, trace->getLayer());
        double contribution = trace->length() * w;
        if (lock == board::LockLevel::PUSH_LOCKED) contribution /= 2.0;
        sum += contribution;
    }
    return sum;
}

// True for an empty set as well, which then adds nothing to the group in rerouteItem.
bool RouteOptimizerJob::isOptimizableGroup(const board::ItemSet& items) {
    for (const board::BoardItemPtr& item : items)
        if (item->isUserLocked() || !item->isTrace()) return false;
    return true;
}

} // namespace marrowick::routing
