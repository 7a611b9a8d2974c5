/*
 * Keeps connections whose paths were refused, so that a search can be given up before it runs.
 * remember turns a path into grown boxes per layer and stores them with a fingerprint of the items
 * found there; skip looks the same connection up, takes the fingerprint again over the stored
 * boxes and compares. Both go through keyOf, so they must be given the two item groups in the same
 * roles. Memos live in a registry by board address, where Scope puts them in and takes them out
 * and of finds them.
 */
#include "router/routing/InsertFailureMemo.h"

#include "router/routing/PathTracer.h"
#include "router/board/BoardItem.h"
#include "router/board/ClearanceTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace marrowick::routing {

namespace {

// Pushed traces of the neighbours' neighbours still decide a push: the
// boxes reach that far, in trace widths and clearances.
constexpr double NEAR_STEPS = 4.0;

std::uint64_t mix(std::uint64_t x) {
    // splitmix64's finaliser.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Chained calls depend on order: h carries the values before, so the same coordinates in other
// places of a box give another hash.
std::uint64_t mixIn(std::uint64_t h, std::int64_t value) { return mix(h ^ static_cast<std::uint64_t>(value)); }

// Memos by board; each registered by the scope that owns it.
struct Registry {
    std::mutex mutex;
    // The memo is held by pointer, so its address stays the same when the map rehashes and a
    // pointer from of stays good until the owning scope ends.
    std::unordered_map<const board::RouterBoard*, std::unique_ptr<InsertFailureMemo>> memos; // lookup only
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

// try_emplace inserts only when the board has no memo yet. Just in that case board_ is set, which
// marks this scope as the owner that erases the memo; the owner therefore has to outlive scopes
// nested in it.
InsertFailureMemo::Scope::Scope(const board::RouterBoard& board) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    if (r.memos.try_emplace(&board, std::make_unique<InsertFailureMemo>(board)).second) board_ = &board;
}

InsertFailureMemo::Scope::~Scope() {
    if (board_ == nullptr) return;
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.memos.erase(board_);
}

InsertFailureMemo::InsertFailureMemo(const board::RouterBoard& board) : board_(&board) {}

// The lock covers the lookup alone. The pointer returned is used without it, so the caller must be
// done with it before the owning scope ends.
InsertFailureMemo* InsertFailureMemo::of(const board::RouterBoard& board) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto found = r.memos.find(&board);
    return found == r.memos.end() ? nullptr : found->second.get();
}

InsertFailureMemo::Key InsertFailureMemo::keyOf(const board::ItemSet& start, const board::ItemSet& destination,
                                                int net) {
    // With equal sizes the start group is taken: for groups of 2 and 2, swapping start and
    // destination hashes the other group and gives another key.
    const board::ItemSet& smaller = destination.size() < start.size() ? destination : start;
    // The set's order is by id: the hash does not depend on where items live.
    std::uint64_t h = mix(smaller.size());
    for (const board::BoardItemPtr& item : smaller) h = mixIn(h, item->getId());
    return Key{net, h};
}

std::uint64_t InsertFailureMemo::fingerprint(const std::vector<std::vector<geometry::AxisBox>>& boxes) const {
    std::uint64_t sum = 0;
    // Grown boxes of neighbouring segments overlap, so one item often turns up in several of them.
    // It counts once per layer; an item on two layers counts twice, with the layer mixed into each
    // hash.
    std::unordered_set<int> seen; // membership only
    for (std::size_t layer = 0; layer < boxes.size(); ++layer) {
        seen.clear();
        for (const geometry::AxisBox& box : boxes[layer]) {
            for (const board::BoardItemPtr& item : board_->overlappingItems(box, static_cast<int>(layer))) {
                if (!seen.insert(item->getId()).second) continue;
                const geometry::AxisBox b = item->boundingBox();
                std::uint64_t h = mixIn(mix(layer), item->getId());
                h = mixIn(h, b.lowerLeft().x);
                h = mixIn(h, b.lowerLeft().y);
                h = mixIn(h, b.upperRight().x);
                h = mixIn(h, b.upperRight().y);
                // A sum: the order in which the boxes meet the items does not count.
                sum += h;
            }
        }
    }
    return sum;
}

bool InsertFailureMemo::skip(const board::ItemSet& start, const board::ItemSet& destination, int net) {
    const auto found = entries_.find(keyOf(start, destination, net));
    if (found == entries_.end()) return false;
    Entry& entry = found->second;
    // The skip limit is tested first, which saves the tree queries of the fingerprint. After
    // remember, three calls return true while the surroundings stay the same; the fourth drops the
    // entry and returns false, so the connection is searched again.
    if (entry.skipsInRow >= MAX_SKIPS || fingerprint(entry.boxes) != entry.fingerprint) {
        entries_.erase(found);
        return false;
    }
    ++entry.skipsInRow;
    ++skips_;
    return true;
}

void InsertFailureMemo::remember(const board::ItemSet& start, const board::ItemSet& destination, int net,
                                 std::span<const PathSegment> path, int halfWidth) {
    // Without layers or path there is nothing to watch; an entry stored earlier for the connection
    // stays as it is.
    const int layers = board_->layerCount();
    if (layers <= 0 || path.empty()) return;
    const board::ClearanceTable& clearances = board_->rules().clearanceTable();
    Entry entry;
    entry.boxes.assign(static_cast<std::size_t>(layers), {});
    const auto add = [&](int layer, const geometry::AxisBox& box) {
        if (layer < 0 || layer >= layers || box.isEmpty()) return;
        // Half width 100 and a largest clearance of 50 on the layer give 4 * (200 + 50) + 1 = 1001
        // on each side. The clearance is the layer's own, so one path can get different margins on
        // different layers.
        const double near = NEAR_STEPS * (2.0 * halfWidth + clearances.maxOnLayer(layer)) + 1.0;
        entry.boxes[static_cast<std::size_t>(layer)].push_back(box.enlarged(near));
    };
    const PathSegment* previous = nullptr;
    for (const PathSegment& segment : path) {
        // A segment without corners is passed over without becoming previous, so a layer change
        // across it is still seen between its neighbours.
        if (segment.corners.empty()) continue;
        for (std::size_t i = 0; i + 1 < segment.corners.size(); ++i) {
            const geometry::IntegerPoint a = segment.corners[i];
            const geometry::IntegerPoint b = segment.corners[i + 1];
            add(segment.layer, geometry::AxisBox(geometry::IntegerPoint{std::min(a.x, b.x), std::min(a.y, b.y)},
                                                 geometry::IntegerPoint{std::max(a.x, b.x), std::max(a.y, b.y)}));
        }
        // A single corner gives the loop above no pair, so the point gets a box of its own.
        if (segment.corners.size() == 1)
            add(segment.layer, geometry::AxisBox(segment.corners.front(), segment.corners.front()));
        // A via joins the segment to the one before: it claims every layer
        // between.
        if (previous != nullptr && previous->layer != segment.layer) {
            const geometry::IntegerPoint at = segment.corners.front();
            // From layer 0 to layer 3 the point is added on 0, 1, 2 and 3; min and max make the
            // direction of the change irrelevant.
            for (int layer = std::min(previous->layer, segment.layer); layer <= std::max(previous->layer, segment.layer);
                 ++layer)
                add(layer, geometry::AxisBox(at, at));
        }
        previous = &segment;
    }
    // Taken from the board at this moment with the same function skip uses, so the call has to
    // come before the board changes again, or the entry would describe other surroundings than
    // those that refused the path.
    entry.fingerprint = fingerprint(entry.boxes);
    const Key key = keyOf(start, destination, net);
    const auto found = entries_.find(key);
    // Failing again after its skips: the count starts over.
    if (found != entries_.end()) found->second = std::move(entry);
    else entries_.emplace(key, std::move(entry));
}

} // namespace marrowick::routing
