#include "router/routing/RoutingPassBatch.h"

#include "router/routing/BoardCopy.h"
#include "router/routing/OptimizeTrials.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/geometry/RealPoint.h"
#include "router/board/ClearanceTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/records/PartLibrary.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace marrowick::routing {

namespace {

// The boxes (per layer) of the items, grown by the largest clearance of
// their layer: what another connection's items must keep clear of.
void addToRegion(const board::RouterBoard& board, const board::ItemList& items,
                 std::vector<geometry::AxisBox>& region) {
    const board::ClearanceTable& clearances = board.rules().clearanceTable();
    const int layers = static_cast<int>(region.size());
    for (const board::BoardItemPtr& item : items) {
        const geometry::AxisBox box = item->boundingBox();
        if (box.isEmpty()) continue;
        const int first = std::max(item->firstLayer(), 0);
        const int last = std::min(item->lastLayer(), layers - 1);
        for (int layer = first; layer <= last; ++layer) {
            // One more unit on each side keeps rounding off the verdict.
            const geometry::AxisBox grown = box.enlarged(static_cast<double>(clearances.maxOnLayer(layer)) + 1.0);
            geometry::AxisBox& own = region[static_cast<std::size_t>(layer)];
            own = own.unionWith(grown);
        }
    }
}

// A copy of a trace or via of another board, with that id, on the board:
// a via takes the board's own padstack of the same number.
void insertCopy(board::RouterBoard& board, const board::BoardItem& item, int id) {
    board::BoardItemPtr copy = item.copy(id);
    const designfile::Padstacks* padstacks = board.library().padstacks().get();
    if (copy->isVia() && padstacks != nullptr) {
        auto& via = static_cast<board::Via&>(*copy);
        via.setPadstack(padstacks->get(via.getPadstack()->number()));
    }
    board.insertItem(copy);
}

} // namespace

// What a connection changed on its copy: the ids of the items it removed
// (and of those it changed: they are removed and added again), the items it
// added, detached from the copy, and the region of both.
struct RoutingPassBatch::Change {
    std::vector<int> removedIds;
    board::ItemList added;
    std::vector<geometry::AxisBox> region;
};

// A connection routed on a copy.
struct RoutingPassBatch::Trial {
    // False when the copy's changes cannot be carried over: the item was not
    // on the board, or the connection changed items other than traces and
    // vias.
    bool transferable = false;
    bool connected = false;
    // The net's path into a plane ended on a piece cut off from the rest.
    bool planeMiss = false;
    int ripped = 0;
    std::set<int> rippedNets;
    Change change;
};

RoutingPassBatch::RoutingPassBatch(RoutingPassJob& job, RoutingHost& host, int threads)
    : job_(&job), host_(&host), trials_(std::make_unique<OptimizeTrials>(host, threads)) {
    const board::RouterBoard& board = host.board();
    for (int layer = 0; layer < board.layerCount(); ++layer)
        estimateMargin_ = std::max(estimateMargin_, 2.0 * board.rules().clearanceTable().maxOnLayer(layer));
    replicas_.resize(BATCH_SIZE);
    beginPass();
}

RoutingPassBatch::~RoutingPassBatch() = default;

bool RoutingPassBatch::meetsClaimed(const std::vector<geometry::AxisBox>& region) const {
    for (const std::vector<geometry::AxisBox>& other : claimed_)
        for (std::size_t layer = 0; layer < region.size() && layer < other.size(); ++layer)
            if (region[layer].overlaps(other[layer])) return true;
    return false;
}

void RoutingPassBatch::claim(std::vector<geometry::AxisBox> region) { claimed_.push_back(std::move(region)); }

geometry::AxisBox RoutingPassBatch::estimate(const Connection& connection) const {
    const board::BoardItem& item = *connection.item;
    const geometry::AxisBox own = item.boundingBox();
    if (!item.isOnBoard()) return own;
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
    return both.enlarged(estimateMargin_);
}

std::vector<RoutingPassBatch::Result> RoutingPassBatch::route(std::deque<Connection>& queue, int passNumber) {
    std::vector<Result> results;
    if (queue.empty()) return results;
    board::RouterBoard& board = host_->board();
    const std::size_t layers = static_cast<std::size_t>(std::max(board.layerCount(), 0));
    claimed_.clear();

    // Replicas missing (at the start of a pass, or after changes they cannot
    // follow) are built from a copy of the board as it stands.
    std::shared_ptr<const BoardCopy> copy;
    const std::size_t wanted = std::min(queue.size(), BATCH_SIZE);
    const bool missing = std::any_of(replicas_.begin(), replicas_.begin() + static_cast<std::ptrdiff_t>(wanted),
                                     [](const std::shared_ptr<Replica>& r) { return !r->board; });
    if (copyable_ && missing) {
        const auto lock = board.readLock();
        std::optional<BoardCopy> taken = BoardCopy::take(board);
        // What the copy could not hold stays on the board: no more tries.
        copyable_ = taken.has_value();
        if (taken) copy = std::make_shared<const BoardCopy>(std::move(*taken));
    }
    if (!copyable_) {
        // A board that cannot be copied is routed in place, one connection
        // at a time.
        std::vector<geometry::AxisBox> region(layers, geometry::AxisBox::EMPTY);
        results.push_back(routeInPlace(queue.front(), passNumber, region));
        queue.pop_front();
        ++counters_.routedInPlace;
        return results;
    }

    // The batch: the queue's first connection and the next ones, in order,
    // whose likely regions keep apart from those taken before them (those
    // that do not wait for a later batch). Their copies' changes then rarely
    // meet.
    std::vector<std::size_t> picked;
    {
        const auto lock = board.readLock();
        std::vector<geometry::AxisBox> taken;
        for (std::size_t i = 0; i < queue.size() && i < LOOKAHEAD && picked.size() < BATCH_SIZE; ++i) {
            const geometry::AxisBox likely = estimate(queue[i]);
            if (std::any_of(taken.begin(), taken.end(), [&](const geometry::AxisBox& t) { return t.overlaps(likely); }))
                continue;
            picked.push_back(i);
            taken.push_back(likely);
        }
    }

    // The trials read this state of the job, taken once per batch.
    auto basis = std::make_shared<const JobState>(job_->trialBasis());
    auto outcomes = std::make_shared<std::vector<Trial>>(picked.size());
    std::vector<std::pair<int, int>> keys;
    for (const std::size_t i : picked) keys.emplace_back(queue[i].item->getId(), queue[i].net);
    // Trial k runs on replica k: what each replica went through depends on
    // the batches alone, never on which thread ran it.
    ReplicaSync sync{copy, changes_, board.designContext().idSource().lastId(), board.getTestLevel()};
    trials_->setState(
        [replicas = replicas_, sync](int index) -> board::RouterBoard& {
            return replicas[static_cast<std::size_t>(index)]->prepare(sync);
        },
        [basis, outcomes, keys, passNumber, layers, replicas = replicas_](RoutingHost& trialHost, int index) {
            const auto k = static_cast<std::size_t>(index);
            try {
                routeOnReplica(trialHost, *basis, keys[k], passNumber, layers, outcomes->at(k));
            } catch (...) {
                // Left half changed: built again for the next batch.
                replicas[k]->board.reset();
                throw;
            }
            return OptimizeTrials::Outcome{};
        });
    {
        // The batch's changes of the real board, for the replicas to follow.
        const auto lock = board.writeLock();
        board.newSnapshot();
    }
    for (std::size_t k = 0; k < picked.size(); ++k) trials_->submit(static_cast<int>(k));

    // Only the first LOOKAHEAD connections can be picked.
    const std::size_t window = std::min(queue.size(), LOOKAHEAD);
    std::vector<bool> handled(window, false);
    for (std::size_t k = 0; k < picked.size(); ++k) {
        trials_->takeNext();
        if (host_->isStopRequested()) {
            trials_->cancelAll();
            break;
        }
        const Connection& connection = queue[picked[k]];
        const Trial& trial = (*outcomes)[k];
        if (!trial.transferable || !connection.item->isOnBoard()) {
            std::vector<geometry::AxisBox> region(layers, geometry::AxisBox::EMPTY);
            results.push_back(routeInPlace(connection, passNumber, region));
            claim(std::move(region));
            ++counters_.routedInPlace;
            handled[picked[k]] = true;
            continue;
        }
        // What the copy removed must still be there: an earlier connection
        // that took it away has claimed its region too, but the check costs
        // little.
        const auto present = [&board](int id) { return board.getItemById(id) != nullptr; };
        if (meetsClaimed(trial.change.region) ||
            !std::all_of(trial.change.removedIds.begin(), trial.change.removedIds.end(), present)) {
            // Tried again in a later batch, on a copy that holds what the
            // earlier connections did.
            ++counters_.deferred;
            continue;
        }
        results.push_back(apply(connection, trial));
        claim(trial.change.region);
        ++counters_.applied;
        handled[picked[k]] = true;
    }
    // The window's waiting connections move up behind the handled ones, in
    // order, and the handled ones leave at the front: the rest of the queue
    // is not touched.
    std::size_t firstKept = window;
    for (std::size_t i = window; i-- > 0;)
        if (!handled[i]) queue[--firstKept] = std::move(queue[i]);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(firstKept));
    recordBatchChanges();
    return results;
}

void RoutingPassBatch::recordBatchChanges() {
    board::RouterBoard& board = host_->board();
    const auto lock = board.writeLock();
    board::ItemList added;
    board::ItemList removed;
    board.itemStore().levelChanges(&added, &removed);
    board.popSnapshot();
    if (added.empty() && removed.empty()) return;
    auto change = std::make_shared<Change>();
    for (const board::BoardItemPtr& item : removed) change->removedIds.push_back(item->getId());
    for (const board::BoardItemPtr& item : added) {
        if (!item->isTrace() && !item->isVia()) {
            // Replicas follow traces and vias only: built again instead.
            beginPass();
            return;
        }
        board::BoardItemPtr detached = item->copy(item->getId());
        detached->setBoard(nullptr);
        change->added.push_back(std::move(detached));
    }
    changes_.push_back(std::move(change));
}

void RoutingPassBatch::beginPass() {
    for (std::shared_ptr<Replica>& replica : replicas_) replica = std::make_shared<Replica>();
    changes_.clear();
}

board::RouterBoard& RoutingPassBatch::Replica::prepare(const ReplicaSync& sync) {
    if (!board) {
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
    // The replica goes back to where it was, whatever the trial did.
    struct Undo {
        board::RouterBoard& board;
        ~Undo() { board.undo(nullptr); }
    } undo{board};
    JobState own = basis;
    RoutingPassJob job(host, own);
    board::ItemSet ripped;
    {
        const auto lock = board.writeLock();
        board.openChangedArea();
        trial.connected = job.routeItemNet(*item, net, ripped, passNumber);
    }
    trial.planeMiss = job.planeMissNets_.contains(net) && !basis.planeMissNets.contains(net);
    trial.ripped = static_cast<int>(ripped.size());
    for (const board::BoardItemPtr& r : ripped) trial.rippedNets.insert(r->nets().begin(), r->nets().end());
    board::ItemList added;
    board::ItemList removed;
    board.itemStore().levelChanges(&added, &removed);
    trial.change.region.assign(layers, geometry::AxisBox::EMPTY);
    addToRegion(board, added, trial.change.region);
    addToRegion(board, removed, trial.change.region);
    for (const board::BoardItemPtr& r : removed) trial.change.removedIds.push_back(r->getId());
    for (const board::BoardItemPtr& a : added) {
        if (!a->isTrace() && !a->isVia()) return;
        // Detached from the copy, which goes away with the trial.
        board::BoardItemPtr detached = a->copy(a->getId());
        detached->setBoard(nullptr);
        trial.change.added.push_back(std::move(detached));
    }
    trial.transferable = true;
}

RoutingPassBatch::Result RoutingPassBatch::routeInPlace(const Connection& connection, int passNumber,
                                                        std::vector<geometry::AxisBox>& region) {
    board::RouterBoard& board = host_->board();
    Result result;
    board::ItemSet ripped;
    {
        // One connection is one step: painters wait for its end.
        const auto lock = board.writeLock();
        board.newSnapshot();
        board.openChangedArea();
        result.connected = job_->routeItemNet(*connection.item, connection.net, ripped, passNumber);
        board::ItemList added;
        board::ItemList removed;
        board.itemStore().levelChanges(&added, &removed);
        addToRegion(board, added, region);
        addToRegion(board, removed, region);
        board.popSnapshot();
    }
    result.ripped = static_cast<int>(ripped.size());
    for (const board::BoardItemPtr& item : ripped) result.rippedNets.insert(item->nets().begin(), item->nets().end());
    return result;
}

RoutingPassBatch::Result RoutingPassBatch::apply(const Connection& connection, const Trial& trial) {
    board::RouterBoard& board = host_->board();
    Result result;
    result.ripped = trial.ripped;
    result.rippedNets = trial.rippedNets;
    const auto lock = board.writeLock();
    board.openChangedArea();
    const board::ItemSet unconnected = connection.item->unconnectedNetItems(connection.net);
    for (const int id : trial.change.removedIds)
        if (const board::BoardItemPtr item = board.getItemById(id)) board.removeItem(item);
    for (const board::BoardItemPtr& item : trial.change.added)
        insertCopy(board, *item, board.designContext().idSource().nextId());
    if (trial.planeMiss) job_->planeMissNets_.insert(connection.net);
    // Routed when the real board joins the item to what it was apart from.
    if (unconnected.empty() || !connection.item->isOnBoard()) {
        result.connected = trial.connected;
    } else if (trial.connected) {
        const board::ItemSet joined = connection.item->connectedItems(connection.net);
        result.connected = std::any_of(unconnected.begin(), unconnected.end(),
                                       [&joined](const board::BoardItemPtr& other) { return joined.contains(other); });
    }
    return result;
}

} // namespace marrowick::routing
