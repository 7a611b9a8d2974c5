#include "router/routing/RoutingPassJob.h"

#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/NarrowRetry.h"
#include "router/routing/OptimizeTrials.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RoutingHost.h"
#include "router/board/BoardItem.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/board/output/BoardStatusBar.h"
#include "router/geometry/TimeBudget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace marrowick::routing {

namespace {

constexpr int INT_LIMIT = std::numeric_limits<int>::max();

// The processor time of the whole process, all threads.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsFrom(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const board::Net* boardNet(const board::RouterBoard& board, int net) {
    return board.rules().netTable().getNet(net);
}

// Routing without rip-up from its start (or, when barNow is false, as the
// holder sets it); rip-up allowed again after it, also when routing throws.
struct NoRipup {
    bool& flag;
    explicit NoRipup(bool& f, bool barNow = true) : flag(f) {
        if (barNow) flag = true;
    }
    ~NoRipup() { flag = false; }
};

// The nets a connection's rip-ups must leave alone while the guard lives
// (also when routing throws).
struct Sparing {
    std::vector<int>& nets;
    Sparing(std::vector<int>& n, std::vector<int> spared) : nets(n) { nets = std::move(spared); }
    ~Sparing() { nets.clear(); }
};

// An undo level of the board, merged into the one below when the guard
// ends still open (also when routing throws); takeBack() undoes it instead.
struct TrialLevel {
    board::RouterBoard& board;
    bool open = true;
    explicit TrialLevel(board::RouterBoard& b) : board(b) { board.newSnapshot(); }
    TrialLevel(const TrialLevel&) = delete;
    TrialLevel& operator=(const TrialLevel&) = delete;
    ~TrialLevel() {
        if (open) board.popSnapshot();
    }
    void takeBack() {
        open = false;
        board.undo(nullptr);
        // Nobody may redo what was taken back.
        board.newSnapshot();
        board.popSnapshot();
    }
};

// Whether the board's current undo level holds changes.
bool levelChanged(board::RouterBoard& board) {
    board::ItemList added;
    board::ItemList removed;
    board.itemStore().levelChanges(&added, &removed);
    return !added.empty() || !removed.empty();
}

} // namespace

RoutingPassJob::RoutingPassJob(RoutingHost& host, JobSettings& settings, bool noFanout, bool useSettingsLayerCosts,
                               int startRipupCost)
    : host_(&host), settings_(&settings), board_(&host.board()), startRipupCost_(startRipupCost),
      noFanout_(noFanout) {
    const int layers = board_->layerCount();
    if (useSettingsLayerCosts) {
        const auto& own = host.routeSettings().layerTraceCosts;
        for (int layer = 0; layer < layers; ++layer) {
            const auto i = static_cast<std::size_t>(layer);
            layerTraceCosts_.push_back(i < own.size() ? own[i] : board::LayerTraceCosts());
        }
    } else {
        layerTraceCosts_ = settings.uniformTraceCosts(layers);
    }
    pouredPlaneNets_.resize(static_cast<std::size_t>(std::max(layers, 0)));
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isCopperArea() || !static_cast<const board::CopperArea&>(*item).isPouredApart()) return;
        const int layer = item->firstLayer();
        if (layer < 0 || layer >= layers) return;
        pouredAreas_.push_back(std::static_pointer_cast<board::CopperArea>(item));
        for (const int net : item->nets()) pouredPlaneNets_[static_cast<std::size_t>(layer)].insert(net);
    });
    for (const std::set<int>& nets : pouredPlaneNets_) planeNets_.insert(nets.begin(), nets.end());
}

RoutingPassJob::RoutingPassJob(RoutingHost& host, RoutingPassBatch::JobState& basis)
    : RoutingPassJob(host, basis.settings, basis.noFanout, false, basis.startRipupCost) {
    layerTraceCosts_ = basis.layerTraceCosts;
    stopRule_ = basis.stopRule;
    planeMissNets_ = basis.planeMissNets;
    squareRipupGrowth_ = basis.squareRipupGrowth;
    partingCheck_ = basis.partingCheck;
    ripupTrial_ = basis.ripupTrial;
    trialChanges_ = basis.trialChanges;
    for (const auto& [net, counts] : basis.ripHistory) ripHistory_[net] = {counts.first, counts.second};
}

RoutingPassJob::~RoutingPassJob() = default;

RoutingPassBatch::JobState RoutingPassJob::trialBasis() const {
    std::map<int, std::pair<int, int>> history;
    for (const auto& [net, h] : ripHistory_) history[net] = {h.rippedOthers, h.rippedByOthers};
    return {*settings_, layerTraceCosts_,    stopRule_,     planeMissNets_,    startRipupCost_,
            noFanout_,  squareRipupGrowth_, partingCheck_, std::move(history), ripupTrial_,
            trialChanges_};
}

int RoutingPassJob::connectionTimeLimitMs(int passNumber) {
    const double ms = 100000.0 * std::pow(2.0, static_cast<double>(passNumber) - 1.0);
    return static_cast<int>(std::min(ms, static_cast<double>(INT_LIMIT)));
}

int RoutingPassJob::ripupCostForPass(int startRipupCost, int passNumber) {
    // A 32-bit product would wrap negative on long runs.
    const std::int64_t product = static_cast<std::int64_t>(startRipupCost) * passNumber;
    return static_cast<int>(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(), INT_LIMIT));
}

int RoutingPassJob::passRipupCost(int startRipupCost, int passNumber) {
    return ripupCostForPass(ripupCostForPass(startRipupCost, passNumber), passNumber);
}

int RoutingPassJob::boardConnections(const board::RouterBoard& board) {
    const board::NetTable& table = board.rules().netTable();
    int connections = 0;
    for (int net = 1; net <= table.count(); ++net) {
        const board::Net* n = table.getNet(net);
        if (n != nullptr && n->routable()) connections += std::max(static_cast<int>(n->pins().size()) - 1, 0);
    }
    return connections;
}

bool RoutingPassJob::settlesRippedUp(const board::RouterBoard& board) {
    return board.rules().angleRule() != board::AngleRule::DIAGONAL_45 &&
           boardConnections(board) <= SETTLE_ROUND_CONNECTIONS;
}

int RoutingPassJob::openCount() const { return static_cast<int>(openConnections(*board_, routeOnly_).size()); }

RoutingPassJob::BoardScore RoutingPassJob::boardScore() const {
    BoardScore score{openCount(), static_cast<int>(board_->allVias().size()), 0.0};
    for (const auto& trace : board_->allTraces()) score.traceLength += trace->length();
    return score;
}

bool RoutingPassJob::pollStop() {
    if (host_->isStopRequested()) stopRequested_ = true;
    return stopRequested_;
}

void RoutingPassJob::setPlanesDropNarrowNecks(board::RouterBoard& board, bool flag) {
    // Painters read the pieces while a worker routes.
    const auto lock = board.writeLock();
    board.forEachItem([flag](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setDropsNarrowNecks(flag);
    });
}

void RoutingPassJob::setPlanesEndsOnPourOnly(board::RouterBoard& board, bool flag) {
    // A worker's tidy-up reads it.
    const auto lock = board.writeLock();
    board.forEachItem([flag](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setEndsOnPourOnly(flag);
    });
}

int RoutingPassJob::closePlanes(RoutingHost& host, JobSettings& settings, std::vector<PassFigures>* figures) {
    setPlanesDropNarrowNecks(host.board(), true);
    setPlanesEndsOnPourOnly(host.board(), true);
    RoutingPassJob job(host, settings, true, true, settings.startRipupCost);
    if (job.planeNets_.empty() || host.isStopRequested()) return 0;
    job.runClosingPlanePasses(std::max(settings.maxPasses, 1));
    if (figures) *figures = job.passFigures_;
    return job.passesRun();
}

void RoutingPassJob::beginKeepingBest() {
    best_ = boardScore();
    bestPass_ = 0;
    const auto lock = board_->writeLock();
    board_->newSnapshot();
}

void RoutingPassJob::keepIfBest(int pass) {
    const BoardScore score = boardScore();
    if (best_ < score) return;
    best_ = score;
    bestPass_ = pass;
    const auto lock = board_->writeLock();
    board_->popSnapshot();
    board_->newSnapshot();
}

bool RoutingPassJob::rewindToBest() {
    const auto lock = board_->writeLock();
    if (best_.open >= openCount()) return false;
    board_->undo(nullptr);
    // The level since the best board starts again, empty: nobody may redo
    // what was taken back.
    board_->newSnapshot();
    returnedToPass_ = bestPass_;
    return true;
}

void RoutingPassJob::returnToBest() {
    const auto lock = board_->writeLock();
    if (best_ < boardScore()) {
        board_->undo(nullptr);
        // Nobody may redo what was taken back.
        board_->newSnapshot();
        returnedToPass_ = bestPass_;
    }
    board_->popSnapshot();
}

void RoutingPassJob::runClosingPlanePasses(int maxPasses) {
    if (openConnections(*board_, routeOnly_, &planeNets_).empty()) return;
    // Only the plane nets (of those the job routes) and what their routes
    // rip up.
    const std::optional<std::set<int>> before = onlyNets_;
    std::set<int> nets;
    for (const int net : planeNets_)
        if (!before || before->contains(net)) nets.insert(net);
    onlyNets_ = std::move(nets);
    // As in run(): the last pass keeps only rip-ups that pay, and the board
    // is the best one a pass left (interf_u at 45° after 4 passes: the
    // closing passes found 24 open and left 27; now 21). Under a deadline
    // every pass keeps only rip-ups that pay: the ripped nets' reroutes grew
    // the passes' scope until they took the whole reserve and joined next
    // to nothing (kit-dev-coldfire-xilinx_5213 and video, 300 s: 4 and 2
    // open grew to 24 and 23, 29 s for 0 and 1 joined), time the passes
    // after them use better.
    ripupTrialFromPass_ = settings_->hasDeadline ? 1 : std::max(maxPasses - RIPUP_TRIAL_PASSES + 1, 1);
    settleRipped_ = settlesRippedUp(*board_);
    closingPasses_ = true;
    beginKeepingBest();
    for (int n = 1; n <= maxPasses && !stopRequested_; ++n) {
        if (n == ripupTrialFromPass_) rewindToBest();
        const bool routed = runPass(n, maxPasses, true);
        keepIfBest(n);
        if (!routed) break;
    }
    returnToBest();
    onlyNets_ = before;
}

bool RoutingPassJob::run() {
    // The passes count a plane's pins joined only as the host pours it, its
    // narrow necks dropped: with every neck joining, the closing plane
    // passes found pins cut off that the passes had left alone, and reached
    // fewer of them (carte_test at 90°, 10 passes: 3 open after the passes,
    // 5 after the closing ones; now 3).
    setPlanesDropNarrowNecks(*board_, true);
    setPlanesEndsOnPourOnly(*board_, false);
    const int maxPass = settings_->maxPasses;
    const int openAtStart = static_cast<int>(openConnections(*board_, routeOnly_).size());
    squareRipupGrowth_ = openAtStart >= SQUARE_RIPUP_GROWTH_CONNECTIONS;
    partingCheck_ = openAtStart <= PARTING_CHECK_CONNECTIONS;
    if (settings_->batchesFor(openAtStart)) {
        const int threads = settings_->threads > 0 ? settings_->threads : OptimizeTrials::machineThreads();
        batch_ = std::make_unique<RoutingPassBatch>(*this, *host_, threads);
    }
    if (maxPass != 0) ripupTrialFromPass_ = std::max(maxPass - RIPUP_TRIAL_PASSES + 1, 1);
    settleRipped_ = settlesRippedUp(*board_);
    beginKeepingBest();
    bool lastResult = true;
    do {
        if (stopRequested_) break;
        // The limit is checked against the pass about to run.
        const int pass = settings_->currentPass;
        if (maxPass != 0 && pass > maxPass) break;
        if (settledObserver_) settledObserver_(true);
        pollStop();
        // The rip-up trial keeps a rip-up only when the board then has fewer
        // open: it starts from the best board, not from what later passes'
        // rip-up wars left (StickHub at any angle, 10 passes: the trial
        // found 11 open where pass 7 had left 7).
        if (pass == ripupTrialFromPass_) rewindToBest();
        host_->statusBar().setMessage("Autorouter pass " + std::to_string(pass));
        if (pass == ripupTrialFromPass_) {
            lastResult = runTrialRounds(pass, maxPass);
        } else {
            lastResult = runPass(pass, maxPass, true);
            keepIfBest(pass);
        }
        if (lastResult && !stopRequested_) {
            ++settings_->currentPass;
            if (settings_->writeResultAfterPass) host_->exportPassResult();
        }
    } while (lastResult);
    // The workers end before the run: later passes (the optimiser's, the
    // closing ones) route one connection at a time.
    if (batch_) batchCounters_ = batch_->counters();
    batch_.reset();
    returnToBest();
    if (!noFanout_ && !lastResult && !stopRequested_) tidyUp(board::ConnectionScope::THROUGH_VIAS);
    if (settledObserver_) settledObserver_(true);
    return !stopRequested_;
}

bool RoutingPassJob::runTrialRounds(int pass, int maxPass) {
    trialChanges_ = 0;
    lastTrial_.clear();
    trialRound_ = 0;
    struct Rounds {
        int& round;
        ~Rounds() { round = -1; }
    } rounds{trialRound_};
    int openBefore = openCount();
    bool lastResult = runPass(pass, maxPass, true);
    keepIfBest(pass);
    for (int round = 0; round < MORE_TRIAL_ROUNDS && lastResult && !stopRequested_; ++round) {
        const int openAfter = openCount();
        if (openAfter == 0 || openAfter >= openBefore) break;
        openBefore = openAfter;
        ++trialRound_;
        lastResult = runPass(pass, maxPass, true);
        keepIfBest(pass);
    }
    return lastResult;
}

bool RoutingPassJob::trialHelps(const OpenConnection& open) const {
    const auto last = lastTrial_.find({open.item->getId(), open.net});
    return last == lastTrial_.end() || last->second < trialChanges_;
}

int RoutingPassJob::runPasses(RoutingHost& host, JobSettings& settings, int maxPasses, int startRipupCost,
                              bool useSettingsLayerCosts, const QuietScope& scope) {
    RoutingPassJob job(host, settings, true, useSettingsLayerCosts, startRipupCost);
    job.routeOnly_ = scope.routeOnly;
    job.onlyNets_ = scope.nets;
    if (maxPasses <= 0) {
        job.tidyUp(board::ConnectionScope::THROUGH_VIAS);
        return 1;
    }
    // Quiet passes count on their own: the settings' pass number belongs to
    // the user's autoroute runs.
    int n = 1;
    bool lastResult = true;
    do {
        job.pollStop();
        lastResult = job.runPass(n, maxPasses, false);
        ++n;
    } while (lastResult && !job.stopRequested_ && n <= maxPasses);
    job.tidyUp(board::ConnectionScope::THROUGH_VIAS);
    return lastResult ? n : n - 1;
}

namespace {

// The first item (highest id) of each group of the net's items that does not
// join all of them; empties counts the net's planes poured to nothing.
board::ItemList openGroupStarts(const board::RouterBoard& board, int net, int empties) {
    board::ItemList starts;
    const board::ItemList members = board.itemsOfNet(net);
    const int toJoin = static_cast<int>(members.size()) - empties;
    board::ItemSet seen;
    for (const board::BoardItemPtr& item : members) {
        if (!item->isNetMember() || item->isPushable() || item->netCount() == 0) continue;
        if (board::isPouredToNothing(*item)) continue;
        if (seen.contains(item)) continue;
        const board::ItemSet group = item->connectedItems(net);
        seen.insert(group.begin(), group.end());
        if (static_cast<int>(group.size()) < toJoin) starts.push_back(item);
    }
    return starts;
}

} // namespace

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::incompleteGroups(const board::RouterBoard& board,
                                                                            const std::set<int>* nets) {
    // A plane poured to nothing is no member to join. Every area is asked,
    // whatever the nets: the question pours it.
    std::map<int, int> emptyPlanes;
    std::set<int> planeNets;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isCopperArea()) return;
        planeNets.insert(item->nets().begin(), item->nets().end());
        if (!board::isPouredToNothing(*item)) return;
        for (const int net : item->nets()) ++emptyPlanes[net];
    });
    struct Found {
        int id;
        std::size_t netIndex;
        OpenConnection open;
    };
    std::vector<Found> found;
    const std::vector<int> toVisit = nets ? std::vector<int>(nets->begin(), nets->end()) : board.netsWithItems();
    for (const int net : toVisit) {
        const board::Net* n = boardNet(board, net);
        if (n == nullptr || !n->routable()) continue;
        // A net's groups depend on its own items only, unless it has a plane:
        // a pour changes with the items of every net.
        std::optional<board::ItemList> starts;
        const bool plane = planeNets.contains(net);
        if (!plane) starts = board.recallNetMemo(net);
        if (!starts) {
            const auto empty = emptyPlanes.find(net);
            starts = openGroupStarts(board, net, empty == emptyPlanes.end() ? 0 : empty->second);
            if (!plane) board.keepNetMemo(net, *starts);
        }
        for (board::BoardItemPtr& item : *starts) {
            const std::span<const int> itemNets = item->nets();
            const auto at = std::find(itemNets.begin(), itemNets.end(), net);
            found.push_back({item->getId(), static_cast<std::size_t>(at - itemNets.begin()), {std::move(item), net}});
        }
    }
    // In the order of a walk over the board's items (highest id first), each
    // item's nets in its own order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.id != b.id ? a.id > b.id : a.netIndex < b.netIndex;
    });
    std::vector<OpenConnection> groups;
    groups.reserve(found.size());
    for (Found& f : found) groups.push_back(std::move(f.open));
    return groups;
}

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::openConnections(const board::RouterBoard& board,
                                                                           const ConnectionFilter& filter,
                                                                           const std::set<int>* nets) {
    return openAmong(incompleteGroups(board, nets), filter);
}

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::openAmong(std::vector<OpenConnection> groups,
                                                                     const ConnectionFilter& filter) {
    // A net of n groups has n - 1 open connections: routing every group but
    // one to the rest joins them all, so each net's last candidate goes.
    std::map<int, int> left;
    for (const OpenConnection& group : groups) ++left[group.net];
    std::vector<OpenConnection> pending;
    for (OpenConnection& group : groups) {
        if (filter && !filter(*group.item, group.net)) continue;
        if (--left[group.net] > 0) pending.push_back(std::move(group));
    }
    return pending;
}

namespace {

int lowestId(const board::ItemSet& group) {
    int lowest = std::numeric_limits<int>::max();
    for (const board::BoardItemPtr& member : group) lowest = std::min(lowest, member->getId());
    return lowest;
}

// The nets of the items, each once.
std::set<int> netsOf(const board::ItemSet& items) {
    std::set<int> nets;
    for (const board::BoardItemPtr& item : items) nets.insert(item->nets().begin(), item->nets().end());
    return nets;
}

RoutingPassJob::Join joinOfGroup(const board::BoardItem& item, int net, const board::ItemSet& group) {
    return {net, lowestId(group), group.size(), item.unconnectedNetItems(net, group).size()};
}

} // namespace

RoutingPassJob::Join RoutingPassJob::joinOf(const board::BoardItem& item, int net) {
    return joinOfGroup(item, net, item.connectedItems(net));
}

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::dropFailedJoins(std::deque<OpenConnection>& queue,
                                                                           const std::set<Join>& failed, bool anyRest) {
    std::set<int> nets;
    std::set<Join> groups;
    for (const Join& join : failed) {
        nets.insert(std::get<0>(join));
        groups.insert({std::get<0>(join), std::get<1>(join), std::get<2>(join), 0});
    }
    // Whether each (net, item id) met so far lies in a failed join: a group
    // is walked once, not once per queued connection of it (video's GND
    // queues some hundred).
    std::map<std::pair<int, int>, bool> inFailed;
    const auto isFailed = [&](const OpenConnection& open) {
        if (!nets.contains(open.net) || !open.item->isOnBoard()) return false;
        if (const auto known = inFailed.find({open.net, open.item->getId()}); known != inFailed.end())
            return known->second;
        const board::ItemSet group = open.item->connectedItems(open.net);
        const bool isIn = anyRest ? groups.contains({open.net, lowestId(group), group.size(), 0})
                                  : failed.contains(joinOfGroup(*open.item, open.net, group));
        for (const board::BoardItemPtr& member : group) inFailed[{open.net, member->getId()}] = isIn;
        return isIn;
    };
    std::vector<OpenConnection> dropped;
    std::deque<OpenConnection> kept;
    for (OpenConnection& open : queue) {
        if (isFailed(open))
            dropped.push_back(std::move(open));
        else
            kept.push_back(std::move(open));
    }
    queue = std::move(kept);
    return dropped;
}

bool RoutingPassJob::runPass(int passNumber, int maxPasses, bool reportProgress) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    const std::array<double, 5> scheduledBefore = batch_ ? batch_->counters().scheduledOn : std::array<double, 5>{};
    const double deferredBefore = batch_ ? batch_->counters().deferredCpuSeconds : 0.0;
    const double tidyBefore = tidySeconds_;
    const bool result = routePass(passNumber, maxPasses, reportProgress);
    PassFigures& figures = passFigures_.emplace_back();
    figures.pass = passNumber;
    figures.counters = lastPass_;
    figures.wallSeconds = secondsFrom(wallStart);
    figures.cpuSeconds = processCpuSeconds() - cpuStart;
    figures.tidySeconds = tidySeconds_ - tidyBefore;
    if (batch_) {
        for (std::size_t k = 0; k < scheduledBefore.size(); ++k)
            figures.scheduledOn[k] = batch_->counters().scheduledOn[k] - scheduledBefore[k];
        figures.deferredCpuSeconds = batch_->counters().deferredCpuSeconds - deferredBefore;
        figures.batchAfter = batch_->counters();
    }
    return result;
}

bool RoutingPassJob::routePass(int passNumber, int maxPasses, bool reportProgress) {
    ++passesRun_;
    ripupTrial_ = ripupTrialFromPass_ > 0 && passNumber >= ripupTrialFromPass_;
    if (batch_) batch_->beginPass();
    const std::vector<OpenConnection> pending =
        openConnections(*board_, routeOnly_, onlyNets_ ? &*onlyNets_ : nullptr);
    const int openAtStart = static_cast<int>(pending.size());
    lastPass_ = PassCounters{static_cast<int>(pending.size()), 0, 0, 0};
    if (pending.empty()) {
        setAirLine(std::nullopt);
        return false;
    }
    int remaining = static_cast<int>(pending.size());
    int routed = 0;
    int failed = 0;
    int ripped = 0;
    // The board as the pass found it, for a stop part-way through (the
    // optimiser's quiet passes have their own).
    const bool keepStart = reportProgress;
    // The level is merged into the one before when the pass ends by an
    // exception.
    struct PassLevel {
        board::RouterBoard* board = nullptr;
        ~PassLevel() {
            if (board == nullptr) return;
            const auto lock = board->writeLock();
            board->popSnapshot();
        }
    } passLevel;
    if (keepStart) {
        const auto lock = board_->writeLock();
        board_->newSnapshot();
        passLevel.board = board_;
    }
    if (reportProgress) {
        host_->statusBar().showRoutingProgress(remaining, 0, 0, 0);
        host_->reportRoutingProgress(0, passNumber, maxPasses, 0, remaining, 0, 0);
    }
    // Routes of other nets may cut a plane poured apart into pieces: the
    // plane nets' open connections are routed again at the end of the pass,
    // until none is left, a round joins nothing or the rounds run out.
    // The round's connections not yet routed, in the pass's order.
    std::deque<OpenConnection> queue(pending.begin(), pending.end());
    int routedBeforeRound = -1;
    int planeRounds = 0;
    // The nets of other connections that the pass's rip-ups opened: their
    // open connections are routed once more at the end of the pass, without
    // rip-up (see run(); the rip-up trial and the last-chance pass have
    // their own ways).
    std::set<int> rippedThisPass;
    bool settleRound = settleRipped_ && !ripupTrial_ && !stopRule_.lastChancePass();
    // The settle round sets it while it runs.
    const NoRipup noRipupRound(noRipup_, false);
    // The queue holds a connection per group of the pass's start; groups
    // joined since hold several, and a join whose search one of them ran to
    // its step bound fails so again from the others: the same search to the
    // same items (video's GND in pass 1: some 30 searches, 20 s). Those count
    // as failed without a search until the pass ends, the plane rounds
    // included, whatever the rest of the net gained meanwhile: the
    // decisions in between changed the board, but never so that a group
    // bounded before met the rest within the same bound
    // (kit-dev-coldfire-xilinx_5213: +3.3V searched again in every plane
    // round of passes 2 to 4, 40% of their bounded searches' time). The
    // settle round searches without rip-up, another search: it starts
    // afresh, and so does the round after it.
    std::set<Join> failedJoins;
    // The connections of those joins taken out of a new round's queue,
    // decided as failed next.
    std::vector<RoutingPassBatch::Result> droppedAtRound;
    for (;;) {
        if (settleRound && queue.empty() && (!batch_ || batch_->idle())) {
            failedJoins.clear();
            settleRound = false;
            const std::vector<OpenConnection> again = openConnections(*board_, routeOnly_, &rippedThisPass);
            queue.assign(again.begin(), again.end());
            remaining += static_cast<int>(queue.size());
            noRipup_ = true;
        }
        if (queue.empty() && droppedAtRound.empty() && (!batch_ || batch_->idle())) {
            if (noRipup_) failedJoins.clear();
            noRipup_ = false;
            if (planeNets_.empty() || routed == routedBeforeRound || planeRounds == MAX_PLANE_ROUNDS) break;
            routedBeforeRound = routed;
            ++planeRounds;
            const std::vector<OpenConnection> planeOpen = openConnections(*board_, routeOnly_, &planeNets_);
            queue.assign(planeOpen.begin(), planeOpen.end());
            if (queue.empty()) break;
            remaining += static_cast<int>(queue.size());
            for (const OpenConnection& open : dropFailedJoins(queue, failedJoins, true)) {
                RoutingPassBatch::Result& result = droppedAtRound.emplace_back();
                result.itemId = open.item->getId();
                result.net = open.net;
            }
        }
        if (settledObserver_ && reportProgress) settledObserver_(false);
        if (stopRequested_ || pollStop()) break;
        std::vector<RoutingPassBatch::Result> results;
        // The trial pass's rounds (and its plane rounds) pass over a
        // connection that no trial changed the board for since its last
        // try: it would fail as it did (StickHub at any angle, 10 passes:
        // the second round tried all six again, 18 s, none closed). With
        // batches only once none is under way: a trial under way may still
        // change the board (the batch starts no trial of such a connection
        // meanwhile).
        if (ripupTrial_ && trialRound_ >= 0 && droppedAtRound.empty() && (!batch_ || batch_->idle())) {
            while (!queue.empty() && !trialHelps(queue.front())) {
                RoutingPassBatch::Result& result = results.emplace_back();
                result.itemId = queue.front().item->getId();
                result.net = queue.front().net;
                result.changesSeen = lastTrial_.at({result.itemId, result.net});
                queue.pop_front();
            }
        }
        if (!results.empty()) {
            // Decided as failed, no search.
        } else if (droppedAtRound.empty()) {
            results = routeNext(queue, passNumber);
        } else {
            results.swap(droppedAtRound);
        }
        std::set<Join> newlyFailed;
        for (const RoutingPassBatch::Result& result : results) {
            // Only a search cut short by its bound: one that ran dry or was
            // refused may find a way once the decisions in between changed
            // the board.
            if (result.connected || !result.searchBounded) continue;
            const board::BoardItemPtr item = board_->getItemById(result.itemId);
            if (!item) continue;
            const Join join = joinOf(*item, result.net);
            if (failedJoins.insert(join).second) newlyFailed.insert(join);
        }
        if (!newlyFailed.empty()) {
            for (const OpenConnection& open : dropFailedJoins(queue, newlyFailed)) {
                RoutingPassBatch::Result result;
                result.itemId = open.item->getId();
                result.net = open.net;
                results.push_back(std::move(result));
            }
        }
        for (const RoutingPassBatch::Result& result : results) {
            if (result.connected) {
                ++routed;
                host_->repaint();
            } else {
                ++failed;
            }
            --remaining;
            ripped += result.ripped;
            if (ripupTrial_ && trialRound_ >= 0) {
                if (result.changedBoard)
                    ++trialChanges_;
                else if (result.changesSeen >= 0)
                    lastTrial_[{result.itemId, result.net}] = result.changesSeen;
            }
            if (observer_) observer_({passNumber, result});
            noteRipUps(result);
            // What was ripped up is open now: rerouted at the end of the pass
            // or in the next one. So are the nets a refused path would have
            // ripped up, though they stayed: they stand where the connection
            // wants to go, and their own open connections may find a way.
            for (const std::set<int>* nets : {&result.rippedNets, &result.refusedNets}) {
                for (const int net : *nets)
                    if (net != result.net) rippedThisPass.insert(net);
                if (onlyNets_) onlyNets_->insert(nets->begin(), nets->end());
            }
            lastPass_ = PassCounters{lastPass_.connections, routed, failed, ripped};
            if (reportProgress) {
                host_->statusBar().showRoutingProgress(remaining, routed, ripped, failed);
                host_->reportRoutingProgress(0, passNumber, maxPasses, routed, remaining + routed, ripped, failed);
            }
        }
        // Nothing decided: a stop came first, or a connection went back to
        // the queue.
        if (results.empty() && (stopRequested_ || pollStop())) break;
    }
    if (stopRequested_) {
        // Ends at once, no stop-rule bookkeeping. What went in stays, unless
        // the board is worse than the pass found it: the connections that
        // its rip-ups opened are rerouted only later in the pass or in the
        // next one, and a stop (the run's deadline) part-way through may
        // leave more open than the pass closed.
        if (keepStart) {
            passLevel.board = nullptr;
            keepBetterOfPass(openAtStart);
        }
        setAirLine(std::nullopt);
        return false;
    }
    if (keepStart) {
        passLevel.board = nullptr;
        const auto lock = board_->writeLock();
        board_->popSnapshot();
    }
    if (stopRule_.afterPass(ripped, failed, routed) == StopRule::Verdict::END) {
        setAirLine(std::nullopt);
        return false;
    }
    if (board_->getTestLevel() != board::DiagnosticsLevel::VERBOSE)
        tidyUp(noFanout_ ? board::ConnectionScope::THROUGH_VIAS : board::ConnectionScope::STOP_AT_FANOUT_VIAS);
    setAirLine(std::nullopt);
    return true;
}

void RoutingPassJob::keepBetterOfPass(int openAtStart) {
    // The trials under way are done with: the board is the real one alone.
    if (batch_) batch_->beginPass();
    const int openNow =
        static_cast<int>(openConnections(*board_, routeOnly_, onlyNets_ ? &*onlyNets_ : nullptr).size());
    const auto lock = board_->writeLock();
    if (openNow > openAtStart) {
        board_->undo(nullptr);
        passTakenBack_ = true;
    } else {
        board_->popSnapshot();
    }
}

std::vector<RoutingPassBatch::Result> RoutingPassJob::routeNext(std::deque<OpenConnection>& queue, int passNumber) {
    // The copies route with rip-up, or the whole rip-up trial: the
    // connections routed without it go in place.
    if (batch_ && !noRipup_) return batch_->route(queue, passNumber);
    const OpenConnection open = queue.front();
    queue.pop_front();
    if (ripupTrial_) return {routeWithRipupTrial(open, passNumber)};
    RoutingPassBatch::Result result;
    const auto started = std::chrono::steady_clock::now();
    {
        // One connection is one step: painters wait for its end.
        const auto lock = board_->writeLock();
        result = routeConnection(open, passNumber);
    }
    result.seconds = secondsFrom(started);
    // Later trials of the pass (the plane rounds after the settle round)
    // must not route on replicas that lack this connection's changes.
    if (batch_) batch_->boardChangedOutside();
    return {std::move(result)};
}

RoutingPassBatch::Result RoutingPassJob::routeConnection(const OpenConnection& open, int passNumber) {
    RoutingPassBatch::Result result;
    result.itemId = open.item->getId();
    result.net = open.net;
    board_->openChangedArea();
    board::ItemSet rippedItems;
    result.connected = routeItemNet(*open.item, open.net, rippedItems, passNumber);
    result.refusedNets = refusedNets_;
    result.searchBounded = searchBounded_;
    result.search = lastSearch_;
    result.ripped = static_cast<int>(rippedItems.size());
    result.rippedNets = netsOf(rippedItems);
    return result;
}

RoutingPassBatch::Result RoutingPassJob::routeWithRipupTrial(const OpenConnection& open, int passNumber) {
    RoutingPassBatch::Result result;
    result.itemId = open.item->getId();
    result.net = open.net;
    result.changesSeen = trialChanges_;
    const auto started = std::chrono::steady_clock::now();
    const auto lock = board_->writeLock();
    // The groups open before. The passes route every open group of the
    // ripped nets again (kit-dev-coldfire-xilinx_5213, 4 passes: 36 open
    // against 46 with only those the rip-ups opened); the closing plane
    // passes only those the rip-ups opened, as their plane nets have many
    // groups apart (the same board's closing passes: 8 s against 325 s).
    // Of a plane net that the trial's routes parted only the groups they
    // parted are routed again: those open before mostly failed before and
    // fail again at full cost (kit-dev-coldfire-xilinx_5213's trial pass
    // after 3 passes: 125 s of processor time against 171 s, 23 open
    // after it either way).
    TrialStart start;
    const std::vector<OpenConnection> groupsBefore = incompleteGroups(*board_);
    for (const OpenConnection& group : groupsBefore) {
        start.groups.emplace(group.item->getId(), group.net);
        ++start.groupsByNet[group.net];
    }
    start.open = static_cast<int>(openAmong(groupsBefore, routeOnly_).size());
    start.planes = planesBefore(groupsBefore);
    // The connection and what it ripped up are one undo level, merged into
    // the pass's when kept (also when routing throws).
    TrialLevel level(*board_);
    // The closing passes end the trial with this try: it may stop once lost.
    RipupTry t = routeRippingUp(open, passNumber, start, {}, closingPasses_, result.trial);
    result.connected = t.connected;
    result.refusedNets = std::move(t.refusedNets);
    result.searchBounded = t.searchBounded;
    result.search = t.search;
    bool keep = t.ripped.empty();
    std::set<int> toSpare;
    if (!keep) {
        keep = openCount() < start.open;
        if (!keep && !closingPasses_) toSpare = netsToSpare(t, start, open.net);
        // Those with no way left may rip up, once, a third net that has a
        // way round; what these rip-ups open is routed again without rip-up,
        // and all of it counts as one trial. Such a rip-up may take the
        // trial's own connection, which may then find another way (StickHub
        // at 45 degrees: +5V closed so); when that is lost, the same once
        // more with the trial's net spared: interf_u at any angle, 10
        // passes, /PC-A2 ripped up by /PC-A4 took /PC-A4's way back; spared,
        // it went round and what it ripped up found ways (2 open to 1, and
        // the run ended with none open against 1). Sparing it from the
        // start left StickHub at 45 degrees with 4 open against 3.
        if (!keep && !closingPasses_ && !t.stillOpen.empty()) {
            const NoRipup noRipup(noRipup_);
            const auto thirdStarted = std::chrono::steady_clock::now();
            // The nets the rip-ups took.
            const auto ripThirdNets = [&](bool spareOwn) {
                std::set<int> thirdNets;
                for (const OpenConnection& again : t.stillOpen) {
                    if (pollStop()) break;
                    noRipup_ = false;
                    board_->openChangedArea();
                    board::ItemSet rippedAgain;
                    {
                        const Sparing sparing(sparedNets_, spareOwn ? std::vector<int>{open.net} : std::vector<int>{});
                        routeItemNet(*again.item, again.net, rippedAgain, passNumber);
                    }
                    noRipup_ = true;
                    for (const board::BoardItemPtr& item : rippedAgain) {
                        thirdNets.insert(item->nets().begin(), item->nets().end());
                        t.ripped.insert(item);
                    }
                }
                double thirdFailed = 0.0;
                routeNetsAgain(thirdNets, nullptr, passNumber, thirdFailed, start.open);
                rejoinPartedPlanes(start.planes, &start.groups, passNumber, thirdFailed, start.open);
                return thirdNets;
            };
            const board::ItemSet rippedBeforeThird = t.ripped;
            bool ownRipped = false;
            {
                TrialLevel thirdLevel(*board_);
                ownRipped = ripThirdNets(false).contains(open.net);
                keep = openCount() < start.open;
                if (!keep && ownRipped) {
                    thirdLevel.takeBack();
                    t.ripped = rippedBeforeThird;
                }
            }
            if (!keep && ownRipped && !pollStop()) {
                ripThirdNets(true);
                keep = openCount() < start.open;
            }
            result.trial.third = secondsFrom(thirdStarted);
        }
    }
    // A trial cut short by a stop may leave pieces of its routes that no
    // tidy-up removes any more (a trace alone on sonde_xilinx, counted
    // open on the board and joined in the file written): none of it stays.
    const bool stopped = pollStop();
    if (stopped) keep = false;
    if (keep) {
        result.ripped = static_cast<int>(t.ripped.size());
        result.rippedNets = netsOf(t.ripped);
        result.changedBoard = result.connected || levelChanged(*board_);
    } else {
        level.takeBack();
        result.takenBack = result.connected;
        result.connected = false;
        // Its path ripped up nets that then found no way: the same trial
        // once more with those left alone, as long as new ones fail.
        if (result.takenBack && !stopped && !closingPasses_) {
            const auto sparingStarted = std::chrono::steady_clock::now();
            result.connected = routeSparing(open, passNumber, start, std::move(toSpare), result);
            result.trial.leaving += secondsFrom(sparingStarted);
        }
        // Still no way: a dearer path may leave the others alone.
        if (result.takenBack && !result.connected && !pollStop()) {
            const auto leavingStarted = std::chrono::steady_clock::now();
            result.connected = routeLeavingOthers(open, passNumber, start);
            result.trial.leaving += secondsFrom(leavingStarted);
        }
        result.changedBoard = result.connected;
    }
    result.seconds = secondsFrom(started);
    return result;
}

RoutingPassJob::RipupTry RoutingPassJob::routeRippingUp(const OpenConnection& open, int passNumber,
                                                        const TrialStart& start, const std::set<int>& spared,
                                                        bool stopOnceLost,
                                                        RoutingPassBatch::Result::TrialSeconds& seconds) {
    RipupTry t;
    board_->openChangedArea();
    const auto ownStarted = std::chrono::steady_clock::now();
    {
        const Sparing sparing(sparedNets_, std::vector<int>(spared.begin(), spared.end()));
        t.connected = routeItemNet(*open.item, open.net, t.ripped, passNumber);
    }
    t.refusedNets = refusedNets_;
    t.searchBounded = searchBounded_;
    t.search = lastSearch_;
    seconds.own += secondsFrom(ownStarted);
    const NoRipup noRipup(noRipup_);
    if (t.ripped.empty()) {
        // Kept as it is, but what it parted of a plane is joined at once, not
        // left to the plane rounds' trials.
        if (t.connected)
            t.stillOpen = rejoinPartedPlanes(start.planes, &start.groups, passNumber, seconds.againFailed,
                                             std::nullopt);
        return t;
    }
    const auto againStarted = std::chrono::steady_clock::now();
    const std::set<std::pair<int, int>>* skip = closingPasses_ ? &start.groups : nullptr;
    const std::optional<int> keepBelow = stopOnceLost ? std::optional<int>(start.open) : std::nullopt;
    t.stillOpen = routeNetsAgain(netsOf(t.ripped), skip, passNumber, seconds.againFailed, keepBelow);
    const std::vector<OpenConnection> planesOpen =
        rejoinPartedPlanes(start.planes, &start.groups, passNumber, seconds.againFailed, keepBelow);
    t.stillOpen.insert(t.stillOpen.end(), planesOpen.begin(), planesOpen.end());
    seconds.again += secondsFrom(againStarted);
    return t;
}

std::set<int> RoutingPassJob::netsToSpare(const RipupTry& t, const TrialStart& start, int ownNet) const {
    const std::set<int> ripped = netsOf(t.ripped);
    std::set<int> failed;
    for (const OpenConnection& again : t.stillOpen)
        if (again.net != ownNet && ripped.contains(again.net)) failed.insert(again.net);
    std::set<int> spare;
    if (failed.empty()) return spare;
    for (const auto& [net, groups] : groupCounts(failed)) {
        const auto before = start.groupsByNet.find(net);
        if (groups > (before == start.groupsByNet.end() ? 0 : before->second)) spare.insert(net);
    }
    return spare;
}

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::routeNetsAgain(
    const std::set<int>& nets, const std::set<std::pair<int, int>>* skip, int passNumber, double& failedSeconds,
    std::optional<int> keepBelow) {
    std::vector<OpenConnection> stillOpen;
    const std::vector<OpenConnection> connections = openConnections(*board_, routeOnly_, &nets);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        const OpenConnection& again = connections[i];
        if (skip && skip->contains({again.item->getId(), again.net})) continue;
        if (pollStop()) break;
        if (keepBelow) {
            // A trial that cannot get under the count any more is lost: the
            // searches left would only be taken back with it.
            std::set<int> toRoute;
            for (std::size_t k = i; k < connections.size(); ++k) toRoute.insert(connections[k].net);
            if (cannotEndBelow(*board_, routeOnly_, toRoute, *keepBelow)) break;
        }
        board_->openChangedArea();
        board::ItemSet none;
        const auto started = std::chrono::steady_clock::now();
        if (routeItemNet(*again.item, again.net, none, passNumber)) continue;
        stillOpen.push_back(again);
        failedSeconds += secondsFrom(started);
    }
    return stillOpen;
}

bool RoutingPassJob::cannotEndBelow(const board::RouterBoard& board, const ConnectionFilter& filter,
                                    const std::set<int>& toRoute, int keepBelow) {
    int othersOpen = 0;
    for (const OpenConnection& open : openConnections(board, filter))
        if (!toRoute.contains(open.net)) ++othersOpen;
    return othersOpen >= keepBelow;
}

bool RoutingPassJob::routeSparing(const OpenConnection& open, int passNumber, const TrialStart& start,
                                  std::set<int> spared, RoutingPassBatch::Result& result) {
    for (int k = 0; k < SPARING_TRIES && !spared.empty() && !pollStop(); ++k) {
        TrialLevel level(*board_);
        RoutingPassBatch::Result::TrialSeconds seconds;
        const RipupTry t = routeRippingUp(open, passNumber, start, spared, true, seconds);
        if (!t.connected) {
            level.takeBack();
            return false;
        }
        if (openCount() < start.open && !pollStop()) {
            result.takenBack = false;
            result.ripped = static_cast<int>(t.ripped.size());
            result.rippedNets = netsOf(t.ripped);
            return true;
        }
        const std::set<int> more = netsToSpare(t, start, open.net);
        level.takeBack();
        const std::size_t had = spared.size();
        spared.insert(more.begin(), more.end());
        if (spared.size() == had) return false;
    }
    return false;
}

bool RoutingPassJob::routeLeavingOthers(const OpenConnection& open, int passNumber, const TrialStart& start) {
    const NoRipup noRipup(noRipup_);
    TrialLevel level(*board_);
    board_->openChangedArea();
    board::ItemSet none;
    if (routeItemNet(*open.item, open.net, none, passNumber)) {
        double failedSeconds = 0.0;
        rejoinPartedPlanes(start.planes, &start.groups, passNumber, failedSeconds, start.open);
        if (openCount() < start.open && !pollStop()) return true;
    }
    level.takeBack();
    return false;
}

RoutingPassJob::PlanesBefore RoutingPassJob::planesBefore(const std::vector<OpenConnection>& groups) const {
    PlanesBefore before;
    for (const OpenConnection& group : groups)
        if (planeNets_.contains(group.net)) ++before.groups[group.net];
    // The groups were just counted: the pours are up to date.
    before.changeSerial = board_->searchTrees().changeSerial();
    before.pours.reserve(pouredAreas_.size());
    for (const std::shared_ptr<board::CopperArea>& area : pouredAreas_) before.pours.push_back(area->poured());
    return before;
}

std::set<int> RoutingPassJob::planeNetsChangedSince(const PlanesBefore& before) const {
    const board::SearchTreeSet& trees = board_->searchTrees();
    std::set<int> changed;
    for (const int net : planeNets_)
        if (trees.netChangedSince(before.changeSerial, net)) changed.insert(net);
    for (std::size_t i = 0; i < pouredAreas_.size() && i < before.pours.size(); ++i) {
        const board::CopperArea& area = *pouredAreas_[i];
        const board::PlaneFill::Poured& pour = before.pours[i];
        if (std::all_of(area.nets().begin(), area.nets().end(), [&](int net) { return changed.contains(net); }))
            continue;
        const int net = area.netCount() > 0 ? area.getNet(0) : 0;
        const board::SearchTreeSet::LayerChanges changes =
            trees.changesSince(before.changeSerial, area.getLayer(), pour.box, net);
        if (!changes.foreign) continue;
        if (changes.foreignAnywhere || std::any_of(changes.foreignBoxes.begin(), changes.foreignBoxes.end(),
                                                   [&pour](const geometry::AxisBox& box) { return pour.reaches(box); }))
            changed.insert(area.nets().begin(), area.nets().end());
    }
    return changed;
}

std::vector<RoutingPassJob::OpenConnection> RoutingPassJob::rejoinPartedPlanes(
    const PlanesBefore& planesBefore, const std::set<std::pair<int, int>>* skip, int passNumber,
    double& failedSeconds, std::optional<int> keepBelow) {
    if (planeNets_.empty() || pollStop()) return {};
    const std::set<int> changed = planeNetsChangedSince(planesBefore);
    std::set<int> parted;
    if (!changed.empty()) {
        for (const auto& [net, groups] : groupCounts(changed)) {
            const auto found = planesBefore.groups.find(net);
            if (groups > (found == planesBefore.groups.end() ? 0 : found->second)) parted.insert(net);
        }
    }
    if (parted.empty()) return {};
    return routeNetsAgain(parted, skip, passNumber, failedSeconds, keepBelow);
}

RouteParameters RoutingPassJob::connectionParameters(int net, int passNumber, double foreignPlaneCost) const {
    const board::Net* n = boardNet(*board_, net);
    const bool alternate = n != nullptr && n->alternateCosts();
    const RouteSettings& routeSettings = host_->routeSettings();
    const int viaCost = alternate ? settings_->secondViaCost : routeSettings.viaCost;
    // A trace on a layer poured with another net's plane may cut the plane
    // into pieces: such layers cost more, so that paths keep off them where
    // another layer serves.
    std::vector<board::LayerTraceCosts> costs = layerTraceCosts_;
    for (std::size_t layer = 0; layer < costs.size() && layer < pouredPlaneNets_.size(); ++layer) {
        const std::set<int>& nets = pouredPlaneNets_[layer];
        if (nets.empty() || nets.contains(net)) continue;
        costs[layer].horizontalCost *= foreignPlaneCost;
        costs[layer].verticalCost *= foreignPlaneCost;
    }
    RouteParameters parameters(*board_, net, routeSettings, viaCost, std::move(costs));
    parameters.setRipupAllowed(!noRipup_);
    parameters.setSparedNets(sparedNets_);
    if (stopRule_.lastChancePass()) {
        parameters.setRipupCost(0);
        parameters.setRipupPass(passNumber);
    } else {
        parameters.setRipupCost(netRipupCost(net, squareRipupGrowth_ ? passRipupCost(startRipupCost_, passNumber)
                                                                     : ripupCostForPass(startRipupCost_, passNumber)));
        parameters.setRipupPass(1);
    }
    // The search's effort grows with the pass; late passes and the last
    // chance before the stop rule ends the passes are taken without bound
    // unless the run has a deadline.
    parameters.setPassNumber(passNumber);
    parameters.setLastChancePass(stopRule_.lastChancePass());
    parameters.setHasDeadline(settings_->hasDeadline);
    parameters.setNoFanout(noFanout_);
    return parameters;
}

RoutingPassJob::NetRipHistory RoutingPassJob::ripHistory(int net) const {
    const auto found = ripHistory_.find(net);
    return found == ripHistory_.end() ? NetRipHistory{} : found->second;
}

void RoutingPassJob::noteRipUps(const RoutingPassBatch::Result& result) {
    bool rippedOthers = false;
    std::set<int> nets = result.rippedNets;
    nets.insert(result.refusedNets.begin(), result.refusedNets.end());
    for (const int net : nets) {
        if (net == result.net) continue;
        rippedOthers = true;
        ++ripHistory_[net].rippedByOthers;
    }
    if (rippedOthers) ++ripHistory_[result.net].rippedOthers;
}

int RoutingPassJob::netRipupCost(int net, int passRipupCost) const {
    const NetRipHistory history = ripHistory(net);
    const int rounds = std::min(history.rippedOthers, history.rippedByOthers) - PING_PONG_RIPS + 1;
    if (rounds <= 0) return passRipupCost;
    const std::int64_t raised = static_cast<std::int64_t>(passRipupCost) << std::min(rounds, 30);
    return static_cast<int>(std::min<std::int64_t>(raised, INT_LIMIT));
}

std::map<int, int> RoutingPassJob::groupCounts(const std::set<int>& nets) const {
    std::map<int, int> counts;
    for (const int net : nets) counts[net] = 0;
    for (const OpenConnection& group : incompleteGroups(*board_, &nets)) ++counts[group.net];
    return counts;
}

std::vector<int> RoutingPassJob::foreignPlanePieces(int net) const {
    std::vector<int> pieces;
    pieces.reserve(pouredAreas_.size());
    for (const std::shared_ptr<board::CopperArea>& area : pouredAreas_)
        pieces.push_back(area->containsNet(net) ? 0 : area->pieceCount());
    return pieces;
}

bool RoutingPassJob::routeItemNet(board::BoardItem& item, int net, board::ItemSet& ripped, int passNumber) {
    // Splits and joins of the traces going in ask for the run's stop too.
    const board::StopHandle::Scope stopScope(host_->stopHandle());
    refusedNets_.clear();
    searchBounded_ = false;
    lastSearch_ = {};
    std::set<int> foreignPlanes = planeNets_;
    foreignPlanes.erase(net);
    if (foreignPlanes.empty() || !partingCheck_)
        return routeItemNetOnce(item, net, ripped, passNumber, FOREIGN_PLANE_LAYER_COST);
    // A route that parts another net's plane is taken back and tried again
    // with the plane layers dearer: the plane round would rip it up, and the
    // next pass lay it the same way again. A plane is parted only where its
    // pour fell into more pieces, which is cheap to see; whether that left
    // pins of its net apart is counted only then.
    const std::vector<int> piecesBefore = foreignPlanePieces(net);
    const board::ItemSet rippedBefore = ripped;
    // A try parted a plane when the pour of another net fell into more
    // pieces and pins of that net that were joined before are apart now.
    // The groups before are counted only when needed, once the first try is
    // taken back.
    std::optional<std::map<int, int>> groupsBefore;
    const auto partedPins = [&](const std::map<int, int>& groupsAfter, const std::set<int>& rippedNets) {
        // Ripping up some of the plane net's own copper may part it by that
        // alone.
        return std::any_of(groupsAfter.begin(), groupsAfter.end(), [&](const auto& entry) {
            return entry.second > groupsBefore->at(entry.first) && !rippedNets.contains(entry.first);
        });
    };
    const auto morePieces = [&] {
        const std::vector<int> piecesAfter = foreignPlanePieces(net);
        for (std::size_t i = 0; i < piecesAfter.size(); ++i)
            if (piecesAfter[i] > piecesBefore[i]) return true;
        return false;
    };
    {
        TrialLevel level(*board_);
        const bool routed = routeItemNetOnce(item, net, ripped, passNumber, FOREIGN_PLANE_LAYER_COST);
        if (!routed || !morePieces()) return routed;
        const std::map<int, int> groupsAfter = groupCounts(foreignPlanes);
        const std::set<int> rippedNets = netsOf(ripped);
        level.takeBack();
        ripped = rippedBefore;
        groupsBefore = groupCounts(foreignPlanes);
        // A piece without pins of the net parts nothing: the same way again.
        if (!partedPins(groupsAfter, rippedNets))
            return routeItemNetOnce(item, net, ripped, passNumber, FOREIGN_PLANE_LAYER_COST);
    }
    {
        // The other way counts only when it keeps the planes' pins together.
        TrialLevel level(*board_);
        if (routeItemNetOnce(item, net, ripped, passNumber, PARTING_RETRY_LAYER_COST) &&
            (!morePieces() || !partedPins(groupCounts(foreignPlanes), netsOf(ripped))))
            return true;
        level.takeBack();
        ripped = rippedBefore;
    }
    // No other way: the first one after all.
    return routeItemNetOnce(item, net, ripped, passNumber, FOREIGN_PLANE_LAYER_COST);
}

bool RoutingPassJob::routeItemNetOnce(board::BoardItem& item, int net, board::ItemSet& ripped, int passNumber,
                                      double foreignPlaneCost) {
    const board::Net* n = boardNet(*board_, net);
    const bool alternate = n != nullptr && n->alternateCosts();
    const RouteParameters parameters = connectionParameters(net, passNumber, foreignPlaneCost);

    board::ItemSet group = item.connectedItems(net);
    board::ItemSet unconnected = item.unconnectedNetItems(net, group);
    if (unconnected.empty()) return true;
    const board::ItemSet* start = &unconnected;
    const board::ItemSet* destination = &group;
    const auto holdsCopperArea = [](const board::ItemSet& items) {
        return std::any_of(items.begin(), items.end(), [](const board::BoardItemPtr& m) { return m->isCopperArea(); });
    };
    // A plane that a path of the net has missed before (it ended on a piece
    // of the pour cut off from the rest) is no terminal of the net since.
    const bool areaTerminals = holdsCopperArea(group) || holdsCopperArea(unconnected);
    BoardRouting::setAsideCopperAreas(unconnected, group, planeMissNets_.contains(net));
    // A group holding a copper area stays the destination: the search grows
    // no cells from a whole plane, and the rest of the net still has to
    // reach it.
    const bool holdsArea = holdsCopperArea(group);
    // In the closing plane passes an area on the other side is the
    // destination too: as a start the search leaves its outline anywhere,
    // off its pour as well, and a path from there joins nothing. The
    // routing passes keep the old way: a plane net whose path joined
    // nothing routes to its pins from then on (planeMissNets_), and the
    // passes are measured so (StickHub at 45 degrees, 10 passes: 9 open
    // against 5 with the area as destination there too).
    if (!holdsArea && (alternate || (closingPasses_ && holdsCopperArea(unconnected)))) std::swap(start, destination);
    findNearestTerminalPair(*start, *destination);

    geometry::TimeBudget timeLimit(connectionTimeLimitMs(passNumber), board_->clock());
    ConnectionRouter& router = BoardRouting::getRouter(*board_, net, parameters.clearanceClass(),
                                                       host_->stopHandle(), timeLimit, keepCells_);
    const ConnectionOutcome outcome =
        NarrowRetry::routeConnection(router, *board_, *start, *destination, parameters, ripped);
    for (const board::BoardItemPtr& refused : router.refusedRipups())
        refusedNets_.insert(refused->nets().begin(), refused->nets().end());
    searchBounded_ = outcome == ConnectionOutcome::NO_PATH_FOUND && router.searchScratch().counters.stepLimitReached;
    lastSearch_ = {router.searchScratch().counters.hit, router.counters().milliseconds, router.counters().searchSteps,
                   router.counters().cellsGrown};
    if (outcome == ConnectionOutcome::PATH_INSERTED)
        board_->tightenChangedArea(tightenOptions(), layerTraceCosts_);
    if (!isSuccess(outcome)) return false;
    // Routed only when the board now joins the item to something it was
    // apart from: a path whose ends the board does not see touching would
    // otherwise count as routed in every pass, and the stop rule would
    // never see the pass stall.
    const board::ItemSet joined = item.connectedItems(net);
    const bool routed = std::any_of(unconnected.begin(), unconnected.end(),
                                    [&joined](const board::BoardItemPtr& other) { return joined.contains(other); });
    if (!routed && areaTerminals) planeMissNets_.insert(net);
    return routed;
}

void RoutingPassJob::findNearestTerminalPair(const board::ItemSet& start, const board::ItemSet& destination) {
    double best = std::numeric_limits<double>::max();
    std::optional<geometry::RealLine> line;
    for (const board::BoardItemPtr& a : start) {
        if (!a->isDrilledItem()) continue;
        const geometry::RealPoint ca = static_cast<const board::DrilledItem&>(*a).getCentreApprox();
        for (const board::BoardItemPtr& b : destination) {
            if (!b->isDrilledItem()) continue;
            const geometry::RealPoint cb = static_cast<const board::DrilledItem&>(*b).getCentreApprox();
            const double d = ca.distanceSquare(cb);
            if (d < best) {
                best = d;
                line = geometry::RealLine(ca, cb);
            }
        }
    }
    setAirLine(line);
}

void RoutingPassJob::setAirLine(std::optional<geometry::RealLine> line) {
    std::lock_guard lock(airLineMutex_);
    currentAirLine_ = line;
}

std::optional<geometry::RealLine> RoutingPassJob::currentAirLine() const {
    std::lock_guard lock(airLineMutex_);
    return currentAirLine_;
}

board::TightenOptions RoutingPassJob::tightenOptions() const {
    return {.accuracy = host_->tighteningParameter(),
            .stopHandle = host_->stopHandle(),
            .stepLimit = BoardRouting::TIGHTEN_STEP_LIMIT};
}

void RoutingPassJob::tidyUp(board::ConnectionScope scope) {
    const auto started = std::chrono::steady_clock::now();
    const board::StopHandle::Scope stopScope(host_->stopHandle());
    const auto lock = board_->writeLock();
    board_->openChangedArea();
    if (onlyNets_) {
        for (const int net : *onlyNets_) board_->removeDanglingItems(net, scope);
    } else {
        board_->removeDanglingItems(-1, scope);
    }
    board_->tightenChangedArea(tightenOptions(), layerTraceCosts_);
    tidySeconds_ += secondsFrom(started);
}

} // namespace marrowick::routing
