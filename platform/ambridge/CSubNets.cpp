/*
 * Splits nets in two steps: a generate call collects the part to move, and the matching split call
 * moves it to a new net. For boards the part is found by following tracks from node to node, for
 * schematics by the page a node lies on. Each split must name the net last generated for and uses
 * up the collected part, so a second split needs a new generate call.
 */
#include "platform/ambridge/CSubNets.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/CPcbItems.h"

#include <unordered_set>

void ChangeNode(CConnectPoint* from, CConnectPoint* to) {
    if (!from || !to || from == to) return;
    CNet* net = from->GetNet();
    if (!net) return;
    for (CTrack* t : NodeTracks(*from)) {
        // The ends are tested separately, so a track that both starts and ends at from has both
        // moved.
        if (t->start == from) t->start = to;
        if (t->end == from) t->end = to;
    }
    if (!to->GetNet()) net->AddNode(to);
}

void CSubNets::Gather(CNet* net) {
    // The links are kept from call to call, which spares a walk over the net's tracks for each
    // further piece.
    if (m_gathered == net) return;
    m_gathered = net;
    m_links.clear();
    for (CDesignItem* item : net->Items(CNet::kTrack)) {
        auto* t = static_cast<CTrack*>(item);
        if (t->start) m_links[t->start].push_back(t);
        // A track with both ends on one node is listed there once.
        if (t->end && t->end != t->start) m_links[t->end].push_back(t);
    }
}

bool CSubNets::GenerateSubNetFromItem(CNet* net, CDesignItem* item, bool /*keepTracks*/) {
    m_nodes.clear();
    m_tracks.clear();
    // Cleared before the checks, so after a failed call SplitSubNet finds no piece to move.
    m_pieceOf = nullptr;
    if (!net || !item || item->GetNet() != net) return false;
    Gather(net);
    std::unordered_set<const CDesignItem*> seen;
    std::vector<CConnectPoint*> pending;
    auto visitNode = [&](CConnectPoint* n) {
        // The search stays on this net, and a node already seen is not queued again, which ends it
        // on closed loops.
        if (n && n->GetNet() == net && seen.insert(n).second) {
            m_nodes.push_back(n);
            pending.push_back(n);
        }
    };
    auto visitTrack = [&](CTrack* t) {
        if (!seen.insert(t).second) return;
        m_tracks.push_back(t);
        visitNode(t->start);
        visitNode(t->end);
    };
    if (auto* track = dynamic_cast<CTrack*>(item)) visitTrack(track);
    else if (auto* node = dynamic_cast<CConnectPoint*>(item)) visitNode(node);
    else return false;
    // With tracks A-B and B-C and a lone node D, starting at A collects A, B, C and both tracks,
    // but not D.
    while (!pending.empty()) {
        CConnectPoint* n = pending.back();
        pending.pop_back();
        const auto it = m_links.find(n);
        if (it == m_links.end()) continue;
        for (CTrack* t : it->second) visitTrack(t);
    }
    m_pieceOf = net;
    return true;
}

CNet* CSubNets::SplitSubNet(CNet* net, const CString& name, void* /*owner*/, int /*netClass*/) {
    if (!net || net != m_pieceOf) return nullptr;
    CNet* piece = m_items->AddNet(name, !name.IsEmpty());
    for (CConnectPoint* n : m_nodes) {
        piece->AddNode(n);
        // Dropping the moved nodes keeps the links valid for the rest of the net, so the next
        // piece needs no new gathering.
        m_links.erase(n);
    }
    for (CTrack* t : m_tracks) {
        net->RemoveItem(t);
        // The track's own net pointer and the item lists of both nets have to change together.
        t->net = piece;
        piece->AddItem(CNet::kTrack, t);
    }
    m_pieceOf = nullptr;
    m_nodes.clear();
    m_tracks.clear();
    return piece;
}

void CSubNets::GenerateSubNetsFromBlockInstance(CNet* net, CBlockInstance* instance, bool, int) {
    m_blockNet = net;
    m_blockNodes.clear();
    if (!net || !instance || !instance->GetBlock() || !m_design) return;
    const CString& sheet = instance->GetBlock()->GetName();
    for (CNode* node : net->Nodes()) {
        const CPage* page = PageOfItem(node);
        // Sheet and block names are matched without regard to case.
        if (page && page->GetSheetName().CompareNoCase(sheet) == 0) m_blockNodes.push_back(node);
    }
}

CNet* CSubNets::SplitBlockInstanceSubNet(CNet* net, const CString& name, CDesignItem* owner, int) {
    // If 2 of 5 nodes were collected they move; with 0 or 5 the net stays whole and is returned
    // itself.
    if (!net || net != m_blockNet || m_blockNodes.empty() || m_blockNodes.size() == net->Nodes().size() || !m_design) return net;
    CNet* split = m_design->NewNet(name, !name.IsEmpty());
    split->SetOwner(owner);
    for (CNode* node : m_blockNodes) split->AddNode(node);
    m_blockNodes.clear();
    return split;
}
