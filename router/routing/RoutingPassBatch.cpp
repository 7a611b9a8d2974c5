#include "router/routing/RoutingPassBatch.h"

#include "router/routing/BoardCopy.h"
#include "router/routing/OptimizeTrials.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/geometry/RealPoint.h"
#include "router/board/ClearanceTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/designfile/records/PartLibrary.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace marrowick::routing {

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds the time from its start (or the given one) to its end to a counter
// (figures only).
class TimedScope {
public:
    explicit TimedScope(double& seconds,
                        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now())
        : seconds_(seconds), started_(started) {}
    ~TimedScope() { seconds_ += secondsSince(started_); }
    TimedScope(const TimedScope&) = delete;
    TimedScope& operator=(const TimedScope&) = delete;

private:
    double& seconds_;
    std::chrono::steady_clock::time_point started_;
};

// The processor time of the calling thread: a trial's own work, whatever
// else the machine runs.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The boxes (per layer) of the items, grown by the largest clearance of
// their layer: what another connection's items must keep clear of. A trace
// gives one box per segment: the box of a whole bent trace would cover
// ground it never touches and hold back connections that keep apart.
void addToRegion(const board::RouterBoard& board, const board::ItemList& items, RoutingPassBatch::Region& region) {
    const board::ClearanceTable& clearances = board.rules().clearanceTable();
    const int layers = static_cast<int>(region.size());
    std::vector<geometry::AxisBox> boxes;
    for (const board::BoardItemPtr& item : items) {
        boxes.clear();
        int grownBy = 0;
        if (const auto* trace = dynamic_cast<const board::PathTrace*>(item.get())) {
            grownBy = trace->getHalfWidth();
            // The box of each segment's two corners.
            const geometry::LineChain& polyline = *trace->getPolyline();
            for (int i = 0; i + 1 < polyline.cornerCount(); ++i) boxes.push_back(polyline.boundingBox(i, i + 1));
        }
        // Anything else, and a trace whose segments give no shape.
        if (boxes.empty()) {
            grownBy = 0;
            boxes.push_back(item->boundingBox());
        }
        const int first = std::max(item->firstLayer(), 0);
        const int last = std::min(item->lastLayer(), layers - 1);
        for (int layer = first; layer <= last; ++layer) {
            // One more unit on each side keeps rounding off the verdict.
            const double by = static_cast<double>(grownBy) + clearances.maxOnLayer(layer) + 1.0;
            std::vector<geometry::AxisBox>& own = region[static_cast<std::size_t>(layer)];
            for (const geometry::AxisBox& box : boxes)
                if (!box.isEmpty()) own.push_back(box.enlarged(by));
        }
    }
}

bool regionsMeet(const RoutingPassBatch::Region& a, const RoutingPassBatch::Region& b) {
    for (std::size_t layer = 0; layer < a.size() && layer < b.size(); ++layer)
        for (const geometry::AxisBox& mine : a[layer])
            for (const geometry::AxisBox& other : b[layer])
                if (mine.overlaps(other)) return true;
    return false;
}

// Adds the nets of the items to nets.
void addNetsOf(const board::ItemList& items, std::set<int>& nets) {
    for (const board::BoardItemPtr& item : items) nets.insert(item->nets().begin(), item->nets().end());
}

// A copy of a trace or via of another board, with that id, on the board:
// a via takes the board's own padstack of the same number.
board::BoardItemPtr insertCopy(board::RouterBoard& board, const board::BoardItem& item, int id) {
    board::BoardItemPtr copy = item.copy(id);
    const designfile::Padstacks* padstacks = board.library().padstacks().get();
    if (copy->isVia() && padstacks != nullptr) {
        auto& via = static_cast<board::Via&>(*copy);
        via.setPadstack(padstacks->get(via.getPadstack()->number()));
    }
    board.insertItem(copy);
    return copy;
}

} // namespace

// What a connection changed on its copy: the ids of the items it removed
// (and of those it changed: they are removed and added again), the items it
// added, detached from the copy, and the region of both.
struct RoutingPassBatch::Change {
    std::vector<int> removedIds;
    board::ItemList added;
    Region region;
    // The nets of the items removed and added.
    std::set<int> nets;
    // A trial's: by added item, the clearance breaches it had on the copy.
    std::vector<int> breaches;
};

// What a decision changed on the real board: the region and the nets of the
// items it removed and added.
struct RoutingPassBatch::Claim {
    Region region;
    std::set<int> nets;
};

// A connection routed on a replica.
struct RoutingPassBatch::Trial {
    Connection connection;
    // Its estimate: looked up once, not by every queued connection tried
    // against the trials under way.
    geometry::AxisBox likely;
    // The number of decisions made before it started.
    int since = 0;
    // When it started on each schedule of the counters.
    std::vector<double> startedAt;
    // False when the copy's changes cannot be carried over: the item was not
    // on the board, or the connection changed items other than traces and
    // vias.
    bool transferable = false;
    // What the connection did on the replica.
    Result outcome;
    // The net's path into a plane ended on a piece cut off from the rest.
    bool planeMiss = false;
    Change change;
    // The trial's time on its thread, and the processor time it took
    // (figures only).
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    // The processor time its replica took to be built or brought up to date
    // (figures only).
    double prepareCpuSeconds = 0.0;
};

RoutingPassBatch::RoutingPassBatch(RoutingPassJob& job, RoutingHost& host, int threads)
    : job_(&job), host_(&host), trials_(std::make_unique<OptimizeTrials>(host, threads)) {
    const board::RouterBoard& board = host.board();
    for (int layer = 0; layer < board.layerCount(); ++layer)
        estimateMargin_ = std::max(estimateMargin_, 2.0 * board.rules().clearanceTable().maxOnLayer(layer));
    replicas_.resize(REPLICAS);
    replicaBuilt_.assign(REPLICAS, false);
    // The run's own threads first, then the figures' numbers of them.
    schedules_.push_back({std::vector<double>(static_cast<std::size_t>(trials_->threads()), 0.0)});
    for (const int n : Counters::SCHEDULED_THREADS)
        schedules_.push_back({std::vector<double>(static_cast<std::size_t>(n), 0.0)});
    beginPass();
}

RoutingPassBatch::~RoutingPassBatch() = default;

const geometry::AxisBox& RoutingPassBatch::estimate(const Connection& connection) {
    const std::pair<int, int> key(connection.item->getId(), connection.net);
    if (const auto known = estimates_.find(key); known != estimates_.end()) return known->second;
    const board::BoardItem& item = *connection.item;
    const geometry::AxisBox own = item.boundingBox();
    if (!item.isOnBoard()) return estimates_.emplace(key, own).first->second;
    // The connection's item and the nearest item it is to be joined with;
    // a plane only when nothing else is left.
    const board::ItemSet apart = item.unconnectedNetItems(connection.net);
    const auto centre = [](const geometry::AxisBox& box) {
        return geometry::RealPoint((static_cast<double>(box.lowerLeft().x) + box.upperRight().x) / 2.0,
                                   (static_cast<double>(box.lowerLeft().y) + box.upperRight().y) / 2.0);
    };
    const geometry::RealPoint from = centre(own);
    std::optional<geometry::AxisBox> nearest;
    double best = 0.0;
    bool nearestIsArea = true;
    for (const board::BoardItemPtr& other : apart) {
        const geometry::AxisBox box = other->boundingBox();
        if (box.isEmpty()) continue;
        const bool area = other->isCopperArea();
        const double d = from.distanceSquare(centre(box));
        if (!nearest || (nearestIsArea && !area) || (area == nearestIsArea && d < best)) {
            nearest = box;
            best = d;
            nearestIsArea = area;
        }
    }
    const geometry::AxisBox both = nearest ? own.unionWith(*nearest) : own;
    // Nothing with an extent: the empty box stays empty (grown, its reversed
    // bounds would leave the coordinate range).
    if (both.isEmpty()) return estimates_.emplace(key, both).first->second;
    return estimates_.emplace(key, both.enlarged(estimateMargin_)).first->second;
}

std::vector<RoutingPassBatch::Result> RoutingPassBatch::route(std::deque<Connection>& queue, int passNumber) {
    board::RouterBoard& board = host_->board();
    if (!copyable_ && idle()) {
        // A board that cannot be copied is routed in place, one connection
        // at a time.
        if (queue.empty()) return {};
        Region region(static_cast<std::size_t>(std::max(board.layerCount(), 0)));
        const Connection connection = queue.front();
        queue.pop_front();
        ++counters_.routedInPlace;
        return {routeInPlace(connection, passNumber, region)};
    }
    // Up to UNDER_WAY trials start with the first connections, in order,
    // whose likely regions keep apart from those under way: their changes
    // then rarely meet. With nothing under way the queue's first starts.
    // Rip-up trials start in order: what they change reaches beyond the
    // likely region anyway, and most are taken back whole, changing nothing
    // (kit-dev's last pass: 9 of 10), so that they hold back no other.
    while (copyable_ && underWay_.size() < UNDER_WAY && !queue.empty()) {
        std::optional<std::size_t> next;
        if (job_->ripupTrial_) {
            // A connection tried before in the trial rounds that no trial
            // helped since waits for those under way: when none of them
            // changes the board, it is decided failed without a trial
            // (RoutingPassJob::trialHelps).
            if (job_->trialRound_ >= 0 && !job_->trialHelps(queue.front())) break;
            next = 0;
        } else {
            const auto lock = board.readLock();
            for (std::size_t i = 0; i < queue.size() && i < LOOKAHEAD && !next; ++i) {
                const geometry::AxisBox& likely = estimate(queue[i]);
                if (std::none_of(underWay_.begin(), underWay_.end(),
                                 [&](const std::shared_ptr<Trial>& t) { return t->likely.overlaps(likely); }))
                    next = i;
            }
        }
        if (!next) break;
        start(queue, *next, passNumber);
    }
    if (!underWay_.empty()) return decide(queue, passNumber);
    // The copy failed just now: in place from here on.
    if (!copyable_) return route(queue, passNumber);
    return {};
}

void RoutingPassBatch::start(std::deque<Connection>& queue, std::size_t index, int passNumber) {
    const TimedScope timed(counters_.startSeconds);
    board::RouterBoard& board = host_->board();
    const std::size_t layers = static_cast<std::size_t>(std::max(board.layerCount(), 0));
    // Trial n runs on replica n mod REPLICAS, once the trial before it there
    // has ended: what each replica went through depends on the decisions
    // alone.
    const std::size_t r = started_ % REPLICAS;
    if (!replicaBuilt_[r] && !copy_) {
        // Missing replicas (at the start of a pass, or after changes they
        // cannot follow) are built from a copy of the board as it stands.
        const auto copyStarted = std::chrono::steady_clock::now();
        const auto lock = board.readLock();
        std::optional<BoardCopy> taken = BoardCopy::take(board);
        counters_.copySeconds += secondsSince(copyStarted);
        if (!taken) {
            // What the copy could not hold stays on the board: no more tries.
            copyable_ = false;
            return;
        }
        copy_ = std::make_shared<const BoardCopy>(std::move(*taken));
    }
    auto trial = std::make_shared<Trial>();
    trial->connection = queue[index];
    // Rip-up trials start in order, without one.
    if (!job_->ripupTrial_) trial->likely = estimate(trial->connection);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    trial->since = decisions_;
    for (const Schedule& schedule : schedules_) trial->startedAt.push_back(schedule.now);
    ++started_;
    underWay_.push_back(trial);
    ++counters_.trials;

    // The trial reads this state of the job, taken at its start.
    auto basis = std::make_shared<const JobState>(job_->trialBasis());
    const std::pair<int, int> key(trial->connection.item->getId(), trial->connection.net);
    ReplicaSync sync{replicaBuilt_[r] ? nullptr : copy_, changes_, board.designContext().idSource().lastId(),
                     board.getTestLevel()};
    replicaBuilt_[r] = true;
    // The replica is the trial's from the board's hand-out to the end of the
    // work; the trials on a replica take their turns in the order they
    // started, whichever thread comes first.
    const std::size_t turn = replicaTurns_[r]++;
    trials_->setState(
        [replica = replicas_[r], sync, turn, trial](int) -> board::RouterBoard& {
            replica->waitForTurn(turn);
            try {
                const double cpuStarted = threadCpuSeconds();
                board::RouterBoard& prepared = replica->prepare(sync);
                trial->prepareCpuSeconds = threadCpuSeconds() - cpuStarted;
                return prepared;
            } catch (...) {
                replica->endTurn();
                throw;
            }
        },
        [basis, trial, key, passNumber, layers, replica = replicas_[r]](RoutingHost& trialHost, int) {
            struct Release {
                Replica& replica;
                ~Release() { replica.endTurn(); }
            } release{*replica};
            const auto started = std::chrono::steady_clock::now();
            const double cpuStarted = threadCpuSeconds();
            try {
                routeOnReplica(trialHost, *basis, key, passNumber, layers, *trial);
            } catch (...) {
                // Left half changed: built again for a later trial.
                replica->board.reset();
                throw;
            }
            trial->seconds = secondsSince(started);
            trial->cpuSeconds = threadCpuSeconds() - cpuStarted;
            return OptimizeTrials::Outcome{};
        });
    trials_->submit(static_cast<int>(r));
}

std::vector<RoutingPassBatch::Result> RoutingPassBatch::decide(std::deque<Connection>& queue, int passNumber) {
    board::RouterBoard& board = host_->board();
    const std::size_t layers = static_cast<std::size_t>(std::max(board.layerCount(), 0));
    counters_.inFlightSum += static_cast<long>(underWay_.size());
    if (queue.empty())
        ++counters_.drainDecisions;
    else if (underWay_.size() == 1)
        ++counters_.lonelyDecisions;
    else if (underWay_.size() == UNDER_WAY)
        ++counters_.fullDecisions;
    const auto waitStart = std::chrono::steady_clock::now();
    try {
        trials_->takeNext();
    } catch (...) {
        underWay_.pop_front();
        throw;
    }
    counters_.waitSeconds += secondsSince(waitStart);
    const auto decideStart = std::chrono::steady_clock::now();
    const std::shared_ptr<Trial> trial = underWay_.front();
    underWay_.pop_front();
    counters_.trialSeconds += trial->seconds;
    counters_.trialCpuSeconds += trial->cpuSeconds;
    counters_.prepareCpuSeconds += trial->prepareCpuSeconds;
    counters_.scheduledSeconds += schedules_[0].run(trial->startedAt[0], trial->cpuSeconds);
    for (std::size_t k = 0; k < counters_.scheduledOn.size(); ++k)
        counters_.scheduledOn[k] += schedules_[k + 1].run(trial->startedAt[k + 1], trial->cpuSeconds);
    if (host_->isStopRequested()) {
        dropTrials();
        return {};
    }
    const Connection& connection = trial->connection;
    std::vector<Result> results;
    if (!trial->transferable || !connection.item->isOnBoard()) {
        Region region(layers);
        beginChange();
        results.push_back(routeInPlace(connection, passNumber, region));
        endChange(&region);
        ++counters_.routedInPlace;
        return results;
    }
    // The decision's own time, the connections routed in place aside.
    const TimedScope timed(counters_.decideSeconds, decideStart);
    // What the copy removed must still be there: a decision since that took
    // it away has claimed its region too, but the check costs little.
    const auto present = [&board](int id) { return board.getItemById(id) != nullptr; };
    // A decision since whose region meets the copy's changes: when it
    // changed items of the same nets, the copy's path may join or part what
    // it no longer should; otherwise the path goes in when it breaches
    // nothing that it did not breach on the copy (the boxes of the regions
    // meet far more often than the items do).
    bool meets = false;
    bool sameNets = false;
    for (std::size_t d = static_cast<std::size_t>(trial->since - claimsBase_); d < claims_.size() && !sameNets; ++d) {
        const Claim& claim = claims_[d];
        if (!regionsMeet(trial->change.region, claim.region)) continue;
        meets = true;
        sameNets = std::any_of(claim.nets.begin(), claim.nets.end(),
                               [&trial](int net) { return trial->change.nets.contains(net); });
    }
    const auto deferTrial = [&] {
        // Tried again on a replica that holds what the decisions since did.
        ++counters_.deferred;
        counters_.deferredCpuSeconds += trial->cpuSeconds;
        queue.push_front(connection);
        endChange(nullptr);
        return results;
    };
    if (sameNets || !std::all_of(trial->change.removedIds.begin(), trial->change.removedIds.end(), present))
        return deferTrial();
    beginChange();
    std::optional<Result> applied = apply(connection, *trial, meets);
    if (!applied) {
        takeBackChange();
        ++counters_.checkedBack;
        return deferTrial();
    }
    if (meets) ++counters_.checkedIn;
    results.push_back(std::move(*applied));
    endChange(&trial->change.region);
    ++counters_.applied;
    return results;
}

double RoutingPassBatch::Schedule::run(double startedAt, double seconds) {
    // Trials start in order on the thread that comes free first.
    const auto first = std::min_element(freeAt.begin(), freeAt.end());
    *first = std::max(*first, startedAt) + seconds;
    const double before = now;
    now = std::max(now, *first);
    return now - before;
}

void RoutingPassBatch::beginChange() {
    board::RouterBoard& board = host_->board();
    const auto lock = board.writeLock();
    board.newSnapshot();
}

void RoutingPassBatch::takeBackChange() {
    board::RouterBoard& board = host_->board();
    const auto lock = board.writeLock();
    board.undo(nullptr);
    // Nobody may redo what was taken back.
    board.newSnapshot();
    board.popSnapshot();
}

void RoutingPassBatch::endChange(const Region* region) {
    ++decisions_;
    board::ItemList added;
    board::ItemList removed;
    Claim claim;
    if (region != nullptr) {
        board::RouterBoard& board = host_->board();
        const auto lock = board.writeLock();
        board.itemStore().levelChanges(&added, &removed);
        board.popSnapshot();
        claim.region = *region;
        addNetsOf(added, claim.nets);
        addNetsOf(removed, claim.nets);
    }
    claims_.push_back(std::move(claim));
    // Claims before the oldest trial under way are never looked at again.
    const int oldest = underWay_.empty() ? decisions_ : underWay_.front()->since;
    while (claimsBase_ < oldest && !claims_.empty()) {
        claims_.pop_front();
        ++claimsBase_;
    }
    if (added.empty() && removed.empty()) return;
    dispose({}, std::move(copy_));
    auto change = std::make_shared<Change>();
    for (const board::BoardItemPtr& item : removed) change->removedIds.push_back(item->getId());
    for (const board::BoardItemPtr& item : added) {
        if (!item->isTrace() && !item->isVia()) {
            // Replicas follow traces and vias only: the free ones are built
            // again; those under way are dropped when their trials end.
            dropReplicas();
            return;
        }
        board::BoardItemPtr detached = item->copy(item->getId());
        detached->setBoard(nullptr);
        change->added.push_back(std::move(detached));
    }
    changes_.push_back(std::move(change));
}

void RoutingPassBatch::dropReplicas() {
    std::vector<std::shared_ptr<Replica>> dropped;
    if (std::find(replicaBuilt_.begin(), replicaBuilt_.end(), true) != replicaBuilt_.end())
        dropped.swap(replicas_);
    replicas_.resize(REPLICAS);
    for (std::shared_ptr<Replica>& replica : replicas_) replica = std::make_shared<Replica>();
    replicaBuilt_.assign(REPLICAS, false);
    replicaTurns_.assign(REPLICAS, 0);
    changes_.clear();
    dispose(std::move(dropped), std::move(copy_));
}

void RoutingPassBatch::dispose(std::vector<std::shared_ptr<Replica>> replicas, std::shared_ptr<const BoardCopy> copy) {
    copy_.reset();
    if (replicas.empty() && !copy) return;
    // One board taken apart at a time: the memory of the last ones is back
    // before more goes.
    if (disposal_.valid()) disposal_.wait();
    if (trials_->threads() > 1) {
        try {
            disposal_ = std::async(std::launch::async,
                                   [replicas = std::move(replicas), copy = std::move(copy)]() mutable {
                                       replicas.clear();
                                       copy.reset();
                                   });
            return;
        } catch (const std::system_error&) {
            // No thread to spare: let go of them here.
        }
    }
}

void RoutingPassBatch::dropTrials() {
    trials_->cancelAll();
    // The dropped trials' turns never come: the replicas start afresh.
    if (!underWay_.empty()) dropReplicas();
    underWay_.clear();
}

void RoutingPassBatch::beginPass() {
    // Trials a stop left under way are of no use.
    dropTrials();
    dropReplicas();
    estimates_.clear();
    claims_.clear();
    claimsBase_ = 0;
    decisions_ = 0;
}

void RoutingPassBatch::boardChangedOutside() {
    dropTrials();
    dropReplicas();
}

void RoutingPassBatch::Replica::waitForTurn(std::size_t turn) {
    std::unique_lock lock(mutex);
    turnChanged.wait(lock, [&] { return current == turn; });
}

void RoutingPassBatch::Replica::endTurn() {
    {
        const std::lock_guard lock(mutex);
        ++current;
    }
    turnChanged.notify_all();
}

board::RouterBoard& RoutingPassBatch::Replica::prepare(const ReplicaSync& sync) {
    if (!board) {
        // Lost to a trial that failed: that failure ends the run.
        if (!sync.copy) throw std::runtime_error("routing pass: a replica of the board was lost");
        board = sync.copy->build(sync.level);
        synced = sync.changes.size();
    }
    for (; synced < sync.changes.size(); ++synced) {
        const Change& change = *sync.changes[synced];
        for (const int id : change.removedIds)
            if (const board::BoardItemPtr item = board->getItemById(id)) board->removeItem(item);
        for (const board::BoardItemPtr& item : change.added) insertCopy(*board, *item, item->getId());
    }
    // New items of the trial take ids above every id the board may hold.
    board::ItemIdSource& ids = board->designContext().idSource();
    while (ids.lastId() < sync.lastId) ids.nextId();
    return *board;
}

void RoutingPassBatch::routeOnReplica(RoutingHost& host, const JobState& basis,
                                   std::pair<int, int> key, int passNumber, std::size_t layers, Trial& trial) {
    board::RouterBoard& board = host.board();
    const auto [itemId, net] = key;
    const board::BoardItemPtr item = board.getItemById(itemId);
    if (!item) return;
    board.newSnapshot();
    // The replica goes back to where it was, whatever the trial did. Its
    // router goes too: the next trial makes its own anyway, and a router
    // kept by every replica held its cells and arena while only the
    // threads' few routers work (kit-dev, 4 threads, 80 s: peak 1,463 MB,
    // now 893 MB; video 100 s: 977 MB, now 606 MB; the same decisions).
    struct Undo {
        board::RouterBoard& board;
        ~Undo() {
            board.undo(nullptr);
            board.setRouter(nullptr);
        }
    } undo{board};
    JobState own = basis;
    RoutingPassJob job(host, own);
    if (basis.ripupTrial) {
        // The whole trial, kept or taken back, is the replica's change.
        trial.outcome = job.routeWithRipupTrial({item, net}, passNumber);
    } else {
        const auto lock = board.writeLock();
        trial.outcome = job.routeConnection({item, net}, passNumber);
    }
    trial.planeMiss = job.planeMissNets_.contains(net) && !basis.planeMissNets.contains(net);
    board::ItemList added;
    board::ItemList removed;
    board.itemStore().levelChanges(&added, &removed);
    trial.change.region.assign(layers, {});
    addToRegion(board, added, trial.change.region);
    addToRegion(board, removed, trial.change.region);
    trial.change.nets.insert(net);
    addNetsOf(added, trial.change.nets);
    addNetsOf(removed, trial.change.nets);
    for (const board::BoardItemPtr& r : removed) trial.change.removedIds.push_back(r->getId());
    for (const board::BoardItemPtr& a : added) {
        if (!a->isTrace() && !a->isVia()) return;
        trial.change.breaches.push_back(a->violationCount());
        // Detached from the copy, which goes away with the trial.
        board::BoardItemPtr detached = a->copy(a->getId());
        detached->setBoard(nullptr);
        trial.change.added.push_back(std::move(detached));
    }
    trial.transferable = true;
}

RoutingPassBatch::Result RoutingPassBatch::routeInPlace(const Connection& connection, int passNumber,
                                                        Region& region) {
    board::RouterBoard& board = host_->board();
    Result result;
    const auto started = std::chrono::steady_clock::now();
    {
        // One connection is one step: painters wait for its end.
        const auto lock = board.writeLock();
        board.newSnapshot();
        // Under the rip-up trial its rip-ups are in the result when kept.
        result = job_->ripupTrial_ ? job_->routeWithRipupTrial(connection, passNumber)
                                   : job_->routeConnection(connection, passNumber);
        board::ItemList added;
        board::ItemList removed;
        board.itemStore().levelChanges(&added, &removed);
        addToRegion(board, added, region);
        addToRegion(board, removed, region);
        board.popSnapshot();
    }
    result.seconds = secondsSince(started);
    counters_.inPlaceSeconds += result.seconds;
    return result;
}

std::optional<RoutingPassBatch::Result> RoutingPassBatch::apply(const Connection& connection, const Trial& trial,
                                                                bool check) {
    board::RouterBoard& board = host_->board();
    Result result = trial.outcome;
    result.itemId = connection.item->getId();
    result.net = connection.net;
    result.seconds = trial.seconds;
    const auto lock = board.writeLock();
    board.openChangedArea();
    // Only a path that joined on the copy is looked for here: a failed
    // trial leaves the walk over the net's group undone.
    const board::ItemSet unconnected =
        trial.outcome.connected ? connection.item->unconnectedNetItems(connection.net) : board::ItemSet();
    for (const int id : trial.change.removedIds)
        if (const board::BoardItemPtr item = board.getItemById(id)) board.removeItem(item);
    board::ItemList inserted;
    for (const board::BoardItemPtr& item : trial.change.added)
        inserted.push_back(insertCopy(board, *item, board.designContext().idSource().nextId()));
    if (check)
        for (std::size_t i = 0; i < inserted.size() && i < trial.change.breaches.size(); ++i)
            if (inserted[i]->violationCount() > trial.change.breaches[i]) return std::nullopt;
    // Routed when the real board joins the item to what it was apart from.
    if (unconnected.empty() || !connection.item->isOnBoard()) {
        result.connected = trial.outcome.connected;
    } else if (trial.outcome.connected) {
        // The walk ends at the first item that was apart (a plane net's
        // group holds hundreds of items).
        bool joins = false;
        connection.item->connectedItems(connection.net, false, [&](const board::BoardItemPtr& other) {
            joins = joins || unconnected.contains(other);
            return joins;
        });
        result.connected = joins;
        // What joined on the copy no longer does here.
        if (check && !result.connected) return std::nullopt;
    }
    if (trial.planeMiss) job_->planeMissNets_.insert(connection.net);
    return result;
}

} // namespace marrowick::routing
