#pragma once

// The tracks at each node of the nets a walk meets, gathered once per net
// so that walks along long routes stay linear. Internal to the library.

#include "platform/corlow/CPcbItems.h"

#include <unordered_map>
#include <vector>

namespace rules_detail {

class TrackIndex {
public:
    // The tracks of the node's net that start or end at it, in net order.
    const std::vector<CTrack*>& At(const CNode* node) {
        static const std::vector<CTrack*> none;
        if (!node || !node->GetNet()) return none;
        Gather(node->GetNet());
        auto it = m_atNode.find(node);
        return it == m_atNode.end() ? none : it->second;
    }

private:
    void Gather(const CNet* net) {
        if (!m_nets.emplace(net, true).second) return;
        for (CDesignItem* item : net->Items(CNet::kTrack)) {
            auto* t = static_cast<CTrack*>(item);
            if (t->start) m_atNode[t->start].push_back(t);
            if (t->end && t->end != t->start) m_atNode[t->end].push_back(t);
        }
    }

    std::unordered_map<const CNet*, bool> m_nets;
    std::unordered_map<const CNode*, std::vector<CTrack*>> m_atNode;
};

// The other node of the track seen from the node.
inline CNode* OtherNode(const CTrack* track, const CNode* node) {
    return track->start == node ? static_cast<CNode*>(track->end) : static_cast<CNode*>(track->start);
}

} // namespace rules_detail
