/*
 * Finds the shortest chain of tracks between two nodes of a net by Dijkstra's algorithm and writes
 * a value into a workspace slot of each track on it. The search keeps, for each node reached, the
 * track it came by; the marking then walks those tracks back from the target.
 */
#include "platform/corlow/CPcbItems.h"

#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

bool CNet::FollowNodeToNode(CNode* from, CNode* to, int slot, INT_PTR value, int) const {
    if (!from || !to) return false;
    if (from == to) return true;
    // The net's tracks by the nodes they join, in net order.
    std::unordered_map<const CNode*, std::vector<CTrack*>> atNode;
    for (CDesignItem* item : m_items[kTrack]) {
        auto* t = static_cast<CTrack*>(item);
        if (!t->start || !t->end || t->start == t->end) continue;
        atNode[t->start].push_back(t);
        atNode[t->end].push_back(t);
    }
    // Shortest way by length; the first track found keeps a node on a tie.
    struct Reached {
        double length;
        CTrack* via;
    };
    std::unordered_map<const CNode*, Reached> reached;
    using Entry = std::pair<double, std::pair<long long, const CNode*>>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    // Counts the pushes, so that entries of equal length leave the queue in push order and not by
    // node address.
    long long order = 0;
    reached[from] = {0.0, nullptr};
    open.push({0.0, {order++, from}});
    while (!open.empty()) {
        const auto [length, key] = open.top();
        open.pop();
        const CNode* node = key.second;
        // A node found again by a shorter way is queued twice: reached at 9 and then at 7, its
        // entry of 9 is dropped here.
        if (length > reached[node].length) continue;
        if (node == to) break;
        auto it = atNode.find(node);
        if (it == atNode.end()) continue;
        for (CTrack* t : it->second) {
            const CNode* other = t->start == node ? t->end : t->start;
            const double next = length + t->Length();
            auto found = reached.find(other);
            if (found != reached.end() && found->second.length <= next) continue;
            reached[other] = {next, t};
            open.push({next, {order++, other}});
        }
    }
    auto end = reached.find(to);
    // Nothing is marked before this point, so a failed search leaves the workspaces as they were.
    if (end == reached.end()) return false;
    for (const CNode* node = to; node != from;) {
        CTrack* t = reached[node].via;
        t->Workspace().SetValue(slot, value, false);
        node = t->start == node ? t->end : t->start;
    }
    return true;
}
