#include "router/board/LoopTraceFinder.h"

#include "router/board/BoardContainer.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/Trace.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace marrowick::board {

namespace {

// The end nodes of the trace that lie at the point (both for a trace whose
// ends meet).
template <class F>
void forEndsAt(const Trace& trace, const geometry::Point& point, int start, int end, F&& f) {
    if (trace.firstCorner() == point) f(start);
    if (trace.lastCorner() == point) f(end);
}

} // namespace

LoopTraceFinder::LoopTraceFinder(const BoardContainer& board, int net) {
    // Under the net class's contact switch the trace's walk neither starts
    // in nor passes through a copper area; only an area under both ends of
    // the trace closes a loop then.
    const Net* netRecord = board.rules().netTable().getNet(net);
    const bool skipAreas = netRecord && netRecord->getNetClass() && netRecord->getNetClass()->contactSwitch();
    std::vector<const BoardItem*> pending;
    for (const BoardItemPtr& item : board.itemsOfNet(net)) nodeOf(*item, pending);
    // Every item's contacts are read once; items reached through a contact
    // join the graph as they are found (a pin of several nets leads into its
    // other nets, as the trace's own walk does).
    struct Listed {
        const BoardItem* item;
        int from; // the node (a trace's end node) whose list it is
        std::vector<const BoardItem*> contacts;
    };
    std::vector<Listed> lists;
    // (trace end node, contact node) pairs a trace lists.
    std::unordered_set<std::uint64_t> listedByTrace;
    const auto key = [](int a, int b) { return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b); };
    while (!pending.empty()) {
        const BoardItem* item = pending.back();
        pending.pop_back();
        const auto collect = [&](int from, const ItemSet& contacts) {
            Listed listed{item, from, {}};
            listed.contacts.reserve(contacts.size());
            for (const BoardItemPtr& contact : contacts) {
                const int node = nodeOf(*contact, pending);
                listed.contacts.push_back(contact.get());
                if (item->isTrace()) listedByTrace.insert(key(from, node));
            }
            lists.push_back(std::move(listed));
        };
        if (!item->isTrace()) {
            if (skipAreas && item->isCopperArea()) continue;
            collect(nodes_.at(item), item->normalContacts());
            continue;
        }
        const auto& trace = static_cast<const Trace&>(*item);
        if (trace.cornerCount() < 2) continue;
        if (trace.contactSwitchOfFirstNet() != skipAreas) alwaysChecked_.insert(&trace);
        const TraceEnds ends = traces_.at(&trace);
        const ItemSet atStart = trace.contactsAtStart();
        const ItemSet atEnd = trace.contactsAtEnd();
        if (skipAreas) {
            for (const BoardItemPtr& contact : atEnd)
                if (contact->isCopperArea() && atStart.contains(contact)) alwaysChecked_.insert(&trace);
        }
        collect(ends.start, atStart);
        collect(ends.end, atEnd);
    }
    for (const Listed& listed : lists) {
        for (const BoardItem* contact : listed.contacts) {
            if (skipAreas && contact->isCopperArea()) continue;
            const int node = nodes_.at(contact);
            if (!contact->isTrace()) {
                // Two items that are no traces may both list each other:
                // the second edge changes no bridge.
                addEdge(listed.from, node);
                continue;
            }
            const auto& other = static_cast<const Trace&>(*contact);
            const TraceEnds& theirs = traces_.at(&other);
            if (!listed.item->isTrace()) {
                // The trace's own list joins the right end; an item that
                // lists a trace which does not list it back joins both.
                if (listedByTrace.contains(key(theirs.start, nodes_.at(listed.item))) ||
                    listedByTrace.contains(key(theirs.end, nodes_.at(listed.item))))
                    continue;
                addEdge(listed.from, theirs.start);
                addEdge(listed.from, theirs.end);
                continue;
            }
            const auto& trace = static_cast<const Trace&>(*listed.item);
            const geometry::Point point =
                listed.from == traces_.at(&trace).start ? trace.firstCorner() : trace.lastCorner();
            bool joined = false;
            forEndsAt(other, point, theirs.start, theirs.end, [&](int end) {
                addEdge(listed.from, end);
                joined = true;
            });
            if (!joined) {
                // Not at an end corner: joining both ends joins more, never
                // less.
                addEdge(listed.from, theirs.start);
                addEdge(listed.from, theirs.end);
            }
        }
    }
    findBridges();
}

int LoopTraceFinder::nodeOf(const BoardItem& item, std::vector<const BoardItem*>& pending) {
    if (const auto found = nodes_.find(&item); found != nodes_.end()) return found->second;
    const int node = static_cast<int>(adjacency_.size());
    nodes_.emplace(&item, node);
    adjacency_.emplace_back();
    if (item.isTrace()) {
        // The trace is the edge between its two end nodes.
        adjacency_.emplace_back();
        TraceEnds ends{node, node + 1, edgeCount_};
        traces_.emplace(static_cast<const Trace*>(&item), ends);
        addEdge(ends.start, ends.end);
    }
    pending.push_back(&item);
    return node;
}

void LoopTraceFinder::addEdge(int a, int b) {
    const int id = edgeCount_++;
    adjacency_[a].push_back({b, id});
    adjacency_[b].push_back({a, id});
}

void LoopTraceFinder::findBridges() {
    const int n = nodeCount();
    bridge_.assign(edgeCount_, false);
    std::vector<int> order(n, -1);
    std::vector<int> low(n, 0);
    struct Frame {
        int node;
        int viaEdge;
        std::size_t next;
    };
    std::vector<Frame> stack;
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (order[root] >= 0) continue;
        order[root] = low[root] = counter++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const std::vector<Edge>& edges = adjacency_[frame.node];
            if (frame.next < edges.size()) {
                const Edge edge = edges[frame.next++];
                if (edge.id == frame.viaEdge) continue;
                if (order[edge.to] >= 0) {
                    low[frame.node] = std::min(low[frame.node], order[edge.to]);
                } else {
                    order[edge.to] = low[edge.to] = counter++;
                    stack.push_back({edge.to, edge.id, 0});
                }
                continue;
            }
            const Frame done = frame;
            stack.pop_back();
            if (stack.empty()) break;
            const int parent = stack.back().node;
            low[parent] = std::min(low[parent], low[done.node]);
            if (low[done.node] > order[parent]) bridge_[done.viaEdge] = true;
        }
    }
}

bool LoopTraceFinder::mayCloseLoop(const Trace& trace) const {
    const auto found = traces_.find(&trace);
    if (found == traces_.end() || alwaysChecked_.contains(&trace)) return true;
    return !bridge_[found->second.edge];
}

} // namespace marrowick::board
