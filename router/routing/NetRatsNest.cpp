/*
 * Builds the open connections of one net and measures how far the net breaks its class's length
 * limits. The constructor sorts the items into connected groups, triangulates the items' points,
 * keeps the edges that run between groups, and accepts them shortest first as long as they join
 * groups still apart. The accepted edges become airLines_, which updateLengthViolation reads
 * later, so the air lines must be in place before the length is judged.
 */
#include "router/routing/NetRatsNest.h"

#include "router/board/BoardContainer.h"
#include "router/board/BoardItem.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/geometry/DelaunayTriangulation.h"
#include "router/geometry/TriangulationInput.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace marrowick::routing {

namespace {

// One item of the net as a point of the triangulation, with the group of
// items connected to it.
class GroupEntry final : public geometry::TriangulationInput {
public:
    // The point is read from the member, since the parameter has been moved from by then; this
    // holds because item_ is declared before point_ and so is initialised first.
    GroupEntry(board::BoardItemPtr item, int group) : item_(std::move(item)), point_(item_->ratsNestPoint()), group_(group) {}
    std::vector<geometry::IntegerPoint> points() const override { return {point_}; }
    const board::BoardItemPtr& item() const { return item_; }
    int group() const { return group_; }

private:
    board::BoardItemPtr item_;
    geometry::IntegerPoint point_;
    int group_;
};

struct Candidate {
    double distanceSquare;
    geometry::IntegerPoint fromPoint;
    geometry::IntegerPoint toPoint;
    const GroupEntry* from;
    const GroupEntry* to;
};

// By length, then by the end points: equal lengths are taken in a fixed
// order that does not depend on how the triangulation found them.
bool shorter(const Candidate& a, const Candidate& b) {
    if (a.distanceSquare != b.distanceSquare) return a.distanceSquare < b.distanceSquare;
    if (a.fromPoint.x != b.fromPoint.x) return a.fromPoint.x < b.fromPoint.x;
    if (a.fromPoint.y != b.fromPoint.y) return a.fromPoint.y < b.fromPoint.y;
    if (a.toPoint.x != b.toPoint.x) return a.toPoint.x < b.toPoint.x;
    return a.toPoint.y < b.toPoint.y;
}

// Two candidates that run between the same points in opposite directions are not the same place;
// both stay, and joining the groups refuses the second.
bool samePlace(const Candidate& a, const Candidate& b) { return !shorter(a, b) && !shorter(b, a); }

// The differences are taken in 64 bits so that far apart coordinates do not overflow. The root is
// left out because the square gives the same order: (0,0) to (3,4) gives 25.
double distanceSquare(geometry::IntegerPoint a, geometry::IntegerPoint b) {
    const double dx = static_cast<double>(static_cast<std::int64_t>(b.x) - a.x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(b.y) - a.y);
    return dx * dx + dy * dy;
}

// Union-find over the groups, with path halving.
class GroupUnion {
public:
    // Each group starts as its own parent, which is how find recognises a root.
    explicit GroupUnion(int count) : parent_(static_cast<std::size_t>(count)) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    // Halving links a visited node to its grandparent: with parents 3 to 2 to 1 to 0, find(3) sets
    // the parent of 3 to 1, goes on from 1 and returns 0.
    int find(int g) {
        while (parent_[static_cast<std::size_t>(g)] != g) {
            int& p = parent_[static_cast<std::size_t>(g)];
            p = parent_[static_cast<std::size_t>(p)];
            g = p;
        }
        return g;
    }
    // False when both were joined already.
    bool join(int a, int b) {
        // Only roots may be linked; hanging a plain member under another group would leave the
        // rest of its set behind.
        a = find(a);
        b = find(b);
        if (a == b) return false;
        parent_[static_cast<std::size_t>(b)] = a;
        return true;
    }

private:
    std::vector<int> parent_;
};

} // namespace

NetRatsNest::NetRatsNest(int net, std::span<const board::BoardItemPtr> items, const board::BoardContainer& board)
    : net_(net) {
    // Position of every item of the net; only looked up, never walked.
    std::unordered_map<const board::BoardItem*, std::size_t> position;
    position.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) position.emplace(items[i].get(), i);

    std::vector<GroupEntry> entries;
    entries.reserve(items.size());
    std::vector<char> grouped(items.size(), 0);
    int groups = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item reached from an earlier one already has its group, so each index yields at most
        // one entry.
        if (grouped[i]) continue;
        const int group = groups++;
        grouped[i] = 1;
        entries.emplace_back(items[i], group);
        for (const board::BoardItemPtr& other : items[i]->connectedItems(net)) {
            const auto found = position.find(other.get());
            // Connected items outside the given list are dropped, as is the item itself if it is
            // returned, since it was marked before the loop.
            if (found == position.end() || grouped[found->second]) continue;
            grouped[found->second] = 1;
            entries.emplace_back(items[found->second], group);
        }
    }
    // With no items or a single group there is nothing to join, and airLines_ stays empty.
    if (groups >= 2) {
        std::vector<const geometry::TriangulationInput*> inputs;
        inputs.reserve(entries.size());
        // The inputs, the edges' owners and the candidates point into entries, so that vector must
        // not change from here on.
        for (const GroupEntry& e : entries) inputs.push_back(&e);
        const geometry::DelaunayTriangulation triangulation(inputs);

        std::vector<Candidate> candidates;
        for (const geometry::TriangulationResultEdge& edge : triangulation.edges()) {
            const auto* from = static_cast<const GroupEntry*>(edge.fromOwner);
            const auto* to = static_cast<const GroupEntry*>(edge.toOwner);
            if (from == nullptr || to == nullptr || from->group() == to->group()) continue;
            candidates.push_back({distanceSquare(edge.fromPoint, edge.toPoint), edge.fromPoint, edge.toPoint, from, to});
        }
        // Equal candidates collapse into the first found.
        std::stable_sort(candidates.begin(), candidates.end(), shorter);
        candidates.erase(std::unique(candidates.begin(), candidates.end(), samePlace), candidates.end());

        GroupUnion joined(groups);
        // Taking the shortest first gives the minimum tree: with lengths 2 for groups 0-1, 3 for
        // 1-2 and 5 for 0-2, the first two are taken and the loop ends, as three groups need two
        // lines.
        for (const Candidate& c : candidates) {
            if (!joined.join(c.from->group(), c.to->group())) continue;
            airLines_.push_back({net, c.from->item(), c.fromPoint, c.to->item(), c.toPoint});
            if (static_cast<int>(airLines_.size()) == groups - 1) break;
        }
    }
    updateLengthViolation(board);
}

bool NetRatsNest::updateLengthViolation(const board::BoardContainer& board) {
    const double old = lengthViolation_;
    const board::Net* net = board.rules().netTable().getNet(net_);
    // A missing net or class leaves both limits at 0, which counts as no limit and gives a
    // violation of 0.
    const board::NetClass* netClass = net != nullptr ? net->getNetClass().get() : nullptr;
    const double minimum = netClass != nullptr ? netClass->minTraceLength() : 0.0;
    const double maximum = netClass != nullptr ? netClass->maxTraceLength() : 0.0;
    // Limits just cleared count as a change when a violation was shown.
    const double length = minimum > 0.0 || maximum > 0.0 ? board.traceLengthOfNet(net_) : 0.0;
    if (!(minimum > 0.0) && !(maximum > 0.0))
        lengthViolation_ = 0.0;
    else if (maximum > 0.0 && length > maximum)
        lengthViolation_ = length - maximum;
    else if (minimum > 0.0 && length < minimum)
        lengthViolation_ = airLines_.empty() ? length - minimum : 0.0;
    else
        lengthViolation_ = 0.0;
    // With a maximum of 100 and a length of 130 the value is 30; with a minimum of 50, a length of
    // 42 and no air lines it is -8.
    return std::abs(lengthViolation_ - old) > 0.1;
}

} // namespace marrowick::routing
