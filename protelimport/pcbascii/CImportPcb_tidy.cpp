// The tidying of nets after the passes: stacked vias merged, the no-net net
// split into its pieces and those merged into the nets they touch, free
// component pads joined to the tracks that run through them, and the pads
// and vias under templates marked.
#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/ambridge/CPourTemplate.h"
#include "platform/ambridge/CSubNets.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"

#include <algorithm>
#include <utility>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int kUnderTemplate = 26;

// The box a via or pad takes on the board: its style's larger extent round
// its position.
CBox TidyNodeBox(const CConnectPoint* node) {
    const CPoint at = NodeBoardPosition(*node);
    const CPadStyle* style = node->GetStyle();
    const int half = style ? std::max(style->GetSize(), style->GetSecondDimension()) / 2 : 0;
    return CBox(at.x - half, at.y - half, at.x + half, at.y + half);
}

bool SameSpan(const CVia* a, const CVia* b) {
    if (a->span == b->span) return true;
    return a->span && b->span && a->span->start == b->span->start && a->span->end == b->span->end;
}

// A track end "has no node" when nothing but a junction of the track's own
// making stands there.
bool FreeEnd(const CConnectPoint* node) {
    return !node || dynamic_cast<const CJunction*>(node) != nullptr;
}

// Where the track's start (end 0) or end (end 1) stands.
CPoint TrackEndPoint(const CTrack& t, int end) {
    return end == 0 ? t.shape.StartPoint() : t.shape.GetSegment(t.shape.LastPosn()).End();
}

long long PointKey(const CPoint& p) {
    return (static_cast<long long>(p.x) << 32) ^ static_cast<unsigned>(p.y);
}

} // namespace

void CImportPcb::TidyNets() {
    std::vector<CNet*> nets;
    for (const auto& net : Items().Nets()) nets.push_back(net.get());
    m_deferDeletes = true;
    for (CNet* net : nets) TidyNet(net);
    m_deferDeletes = false;
    DeleteNodes(std::exchange(m_deferredNodes, {}));
}

void CImportPcb::TidyNet(CNet* net) {
    std::vector<CVia*> vias;
    for (CNode* node : net->Nodes())
        if (auto* via = dynamic_cast<CVia*>(node)) vias.push_back(via);
    if (vias.size() < 2) return;
    // Tracks per via, kept up to date as connections are handed over.
    std::unordered_map<const CConnectPoint*, int> tracks;
    for (CDesignItem* item : net->Items(CNet::kTrack)) {
        const auto* t = static_cast<const CTrack*>(item);
        if (t->start) ++tracks[t->start];
        if (t->end && t->end != t->start) ++tracks[t->end];
    }
    // Candidates by the left edge of their box, so that a via only looks at
    // those that can cover it.
    std::vector<CBox> boxes(vias.size());
    int widest = 0;
    for (std::size_t i = 0; i < vias.size(); ++i) {
        boxes[i] = TidyNodeBox(vias[i]);
        widest = std::max<int>(widest, static_cast<int>(boxes[i].Width()));
    }
    std::vector<std::size_t> byLeft(vias.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].left != boxes[b].left ? boxes[a].left < boxes[b].left : a < b;
    });
    std::vector<char> marked(vias.size(), 0);
    // The first via of the net (in net order) other than p, not marked, of
    // the same span, whose box holds p's.
    auto coverOf = [&](std::size_t p) -> std::size_t {
        const long long lowest = static_cast<long long>(boxes[p].left) - widest;
        auto it = std::lower_bound(byLeft.begin(), byLeft.end(), lowest,
                                   [&](std::size_t i, long long v) { return boxes[i].left < v; });
        std::size_t best = vias.size();
        for (; it != byLeft.end() && boxes[*it].left <= boxes[p].left; ++it) {
            const std::size_t q = *it;
            if (q == p || marked[q] || q >= best || !SameSpan(vias[p], vias[q])) continue;
            if (boxes[q].Covers(boxes[p]) == 2) best = q;
        }
        return best;
    };
    for (std::size_t p = 0; p < vias.size(); ++p) {
        if (marked[p]) continue;
        const std::size_t q = coverOf(p);
        if (q == vias.size()) continue;
        const int atP = tracks[vias[p]];
        if (atP == 0) {
            marked[p] = 1;
            continue;
        }
        // The via with fewer tracks hands them over and goes: a stacked via
        // left without tracks would otherwise stay behind.
        const std::size_t from = atP < tracks[vias[q]] ? p : q;
        const std::size_t to = from == p ? q : p;
        ChangeNode(vias[from], vias[to]);
        tracks[vias[to]] += tracks[vias[from]];
        tracks[vias[from]] = 0;
        marked[from] = 1;
    }
    std::vector<CConnectPoint*> doomed;
    for (std::size_t i = 0; i < vias.size(); ++i)
        if (marked[i]) doomed.push_back(vias[i]);
    DeleteNodes(doomed);
}

void CImportPcb::DeleteNodes(const std::vector<CConnectPoint*>& nodes) {
    if (m_deferDeletes) {
        // Deleting walks every node of the design: once for a whole step.
        m_deferredNodes.insert(m_deferredNodes.end(), nodes.begin(), nodes.end());
        return;
    }
    // The passes' node index is not used after them; it goes before nodes do.
    m_nodeIndex.clear();
    Items().DeleteNodes(nodes);
}

std::vector<CComponent*> CImportPcb::PlacedComponents() const {
    std::vector<CComponent*> placed;
    for (const auto& [id, component] : m_placed) placed.push_back(component);
    return placed;
}

// ---- the no-net net ------------------------------------------------------------

void CImportPcb::SplitNoNetNet() {
    if (!m_noNet || m_noNet->Nodes().size() < 2) return;
    CPcbItems& items = Items();
    CSubNets subNets(items);
    std::vector<CNet*> pieces;
    auto splitFrom = [&](CDesignItem* seed) {
        if (!subNets.GenerateSubNetFromItem(m_noNet, seed, true)) return false;
        CNet* piece = subNets.SplitSubNet(m_noNet, CString(), nullptr, -1);
        if (!piece) return false;
        pieces.push_back(piece);
        // A split that leaves its seed behind would come round again.
        return seed->GetNet() != m_noNet;
    };
    for (;;) {
        CVia* seed = nullptr;
        for (CNode* node : m_noNet->Nodes())
            if ((seed = dynamic_cast<CVia*>(node))) break;
        if (!seed || !splitFrom(seed)) break;
    }
    for (;;) {
        CDesignItem* seed = m_noNet->FirstItem(CNet::kTrack);
        if (!seed || !splitFrom(seed)) break;
    }
    if (pieces.empty()) return;
    // Nodes of the board by position, for the touch test.
    std::unordered_map<long long, std::vector<CConnectPoint*>> at;
    auto index = [&](CConnectPoint* n) {
        if (!FreeEnd(n)) at[PointKey(NodeBoardPosition(*n))].push_back(n);
    };
    for (const auto& n : items.Nodes()) index(n.get());
    for (CComponent* c : PlacedComponents())
        if (CSymbolInstance* instance = c->FirstSymbolInstance())
            for (CPad* pad : instance->Pads()) index(pad);
    const std::unordered_set<const CNet*> isPiece(pieces.begin(), pieces.end());
    std::unordered_set<const CNet*> targets;
    for (CNet* piece : pieces) {
        // The nets this piece's free track ends stand on, in design order.
        std::unordered_map<const CNet*, CConnectPoint*> touching;
        for (CTrack* t : NetTracks(*piece)) {
            for (int e = 0; e < 2; ++e) {
                if (!FreeEnd(e == 0 ? t->start : t->end)) continue;
                const auto it = at.find(PointKey(TrackEndPoint(*t, e)));
                if (it == at.end()) continue;
                for (CConnectPoint* n : it->second)
                    if (n->GetNet() && !isPiece.count(n->GetNet()) && FindNodeOnLayer(n, t->layer))
                        touching.emplace(n->GetNet(), n);
            }
        }
        if (touching.empty()) continue;
        CNet* target = nullptr;
        for (const auto& net : items.Nets())
            if (touching.count(net.get()) && !targets.count(net.get())) {
                target = net.get();
                break;
            }
        if (!target) continue;
        MergeInto(target, piece, at);
        targets.insert(target);
    }
    RemoveLooseJunctions(m_mergedJunctions);
    m_mergedJunctions.clear();
}

bool CImportPcb::FindNodeOnLayer(const CConnectPoint* node, const CLayer* layer) const {
    // A mirrored instance's pads stand on the other side's layers.
    const auto* pad = dynamic_cast<const CPad*>(node);
    const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
    if (instance && instance->IsMirrored() && node->GetLayer() && !node->GetLayer()->allLayers)
        return SwapLayer(node->GetLayer()) == layer;
    return node->OnLayer(layer);
}

void CImportPcb::MergeInto(CNet* target, CNet* piece,
                           const std::unordered_map<long long, std::vector<CConnectPoint*>>& at) {
    const std::vector<CTrack*> moved = NetTracks(*piece);
    target->MergeNet(piece);
    std::vector<CConnectPoint*>& junctions = m_mergedJunctions;
    auto nodeOfTarget = [&](const CPoint& p, const CLayer* layer) -> CConnectPoint* {
        const auto it = at.find(PointKey(p));
        if (it == at.end()) return nullptr;
        for (CConnectPoint* n : it->second)
            if (n->GetNet() == target && FindNodeOnLayer(n, layer)) return n;
        return nullptr;
    };
    for (CTrack* t : moved) {
        for (int e = 0; e < 2; ++e) {
            CConnectPoint** end = e == 0 ? &t->start : &t->end;
            if (!FreeEnd(*end)) continue;
            if (CConnectPoint* n = nodeOfTarget(TrackEndPoint(*t, e), t->layer)) {
                if (*end) junctions.push_back(*end);
                *end = n;
            }
        }
    }
    Items().DeleteNet(piece);
}

void CImportPcb::RemoveLooseJunctions(std::vector<CConnectPoint*>& junctions) {
    std::sort(junctions.begin(), junctions.end(), [](const CConnectPoint* a, const CConnectPoint* b) {
        return a->GetSerial() < b->GetSerial();
    });
    junctions.erase(std::unique(junctions.begin(), junctions.end()), junctions.end());
    std::vector<CConnectPoint*> loose;
    for (CConnectPoint* j : junctions)
        if (NodeTracks(*j).empty()) loose.push_back(j);
    DeleteNodes(loose);
}

// ---- free pads ---------------------------------------------------------------

// The tracks of the board in cells of a grid, so that a pad only looks at
// the tracks whose box holds it.
class CImportPcb::TrackGrid {
public:
    static constexpr int kCellShift = 20;

    void Add(CTrack* track, long long order) {
        CBox box = track->shape.Box();
        box.Inflate(1, 1, 1, 1);
        const int index = static_cast<int>(m_entries.size());
        m_entries.push_back({box, track, order});
        for (long long cx = box.left >> kCellShift; cx <= box.right >> kCellShift; ++cx)
            for (long long cy = box.bottom >> kCellShift; cy <= box.top >> kCellShift; ++cy)
                m_cells[Key(cx, cy)].push_back(index);
    }
    // The tracks whose box holds p, in walk order (nets in design order,
    // each net's tracks in its order).
    std::vector<CTrack*> At(const CPoint& p) const {
        std::vector<const Entry*> found;
        const auto it = m_cells.find(Key(p.x >> kCellShift, p.y >> kCellShift));
        if (it != m_cells.end())
            for (int index : it->second)
                if (m_entries[index].box.Contains(p)) found.push_back(&m_entries[index]);
        std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
        std::vector<CTrack*> tracks;
        for (const Entry* e : found) tracks.push_back(e->track);
        return tracks;
    }

private:
    struct Entry {
        CBox box;
        CTrack* track;
        long long order;
    };
    static long long Key(long long cx, long long cy) { return (cx << 32) ^ (cy & 0xffffffffLL); }
    std::vector<Entry> m_entries;
    std::unordered_map<long long, std::vector<int>> m_cells;
};

void CImportPcb::ConnectFreePads() {
    CPcbItems& items = Items();
    TrackGrid grid;
    std::unordered_map<const CNet*, long long> netOrder;
    long long netIndex = 0;
    for (const auto& net : items.Nets()) {
        netOrder[net.get()] = netIndex;
        long long trackIndex = 0;
        for (CDesignItem* t : net->Items(CNet::kTrack)) grid.Add(static_cast<CTrack*>(t), (netIndex << 32) + trackIndex++);
        ++netIndex;
    }
    long long added = 0;
    std::vector<CConnectPoint*> junctions;
    for (CComponent* c : PlacedComponents()) {
        CSymbolInstance* instance = c->FirstSymbolInstance();
        if (!instance) continue;
        for (CPad* pad : instance->Pads()) {
            if (pad->GetNet()) continue;
            const CPoint p = NodeBoardPosition(*pad);
            for (CTrack* t : grid.At(p)) {
                if (pad->GetNet()) break;
                // A track split off comes after the tracks its net had.
                if (CTrack* made = ConnectTrackToPad(t, pad, p, junctions))
                    grid.Add(made, (netOrder[made->net] << 32) + (1LL << 31) + added++);
            }
        }
    }
    RemoveLooseJunctions(junctions);
}

CTrack* CImportPcb::ConnectTrackToPad(CTrack* track, CPad* pad, const CPoint& at,
                                      std::vector<CConnectPoint*>& junctions) {
    if (!FindNodeOnLayer(pad, track->layer)) return nullptr;
    CNet* net = track->net;
    for (int e = 0; e < 2; ++e) {
        CConnectPoint** end = e == 0 ? &track->start : &track->end;
        if (FreeEnd(*end) && TrackEndPoint(*track, e) == at) {
            if (*end) junctions.push_back(*end);
            *end = pad;
            net->AddNode(pad);
            return nullptr;
        }
    }
    // The pad on a segment of the track: the track is split there into two
    // tracks that meet at the pad.
    for (POSITION pos = track->shape.FirstPosn(); pos; pos = track->shape.NextPosn(pos, false)) {
        const CSegment& s = track->shape.GetSegment(pos);
        if (s.Start() == at || s.End() == at || s.Distance(CLargePoint(at)) > 0.5) continue;
        CShape second;
        second.SetWidth(track->shape.GetWidth());
        second.Start(at);
        POSITION rest = pos;
        {
            CSegment tail = s;
            tail.SetStart(at);
            second.AddSegment(tail);
        }
        for (POSITION next = track->shape.NextPosn(rest, false); next; next = track->shape.NextPosn(next, false))
            second.AddSegment(track->shape.GetSegment(next));
        // The first track keeps what runs up to the pad.
        while (track->shape.LastPosn() != pos) track->shape.RemoveSegment(track->shape.LastPosn());
        track->shape.SetSegmentEnd(pos, at);
        net->AddNode(pad);
        CTrack* made = Items().AddTrack(net, pad, track->end, track->width);
        made->layer = track->layer;
        made->style = track->style;
        made->shape = second;
        track->end = pad;
        return made;
    }
    return nullptr;
}

// ---- templates -----------------------------------------------------------------

void CImportPcb::MarkNodesUnderTemplates() {
    for (const auto& t : Items().Templates()) {
        if (!t->net || t->keepout) continue;
        const CBox box = t->outline.Box();
        for (CNode* node : t->net->Nodes()) {
            auto* point = dynamic_cast<CConnectPoint*>(node);
            if (!point || box.Covers(TidyNodeBox(point)) == 0 || !FindNodeOnLayer(point, t->layer)) continue;
            if (point->FindAttribute(kUnderTemplate)) continue;
            if (dynamic_cast<CPad*>(point)) point->AddAttribute(kUnderTemplate, "1");
            else if (dynamic_cast<CVia*>(point)) point->AddAttribute(kUnderTemplate, "0");
        }
    }
}

void CImportPcb::RepourTemplates() {
    CPcbItems& items = Items();
    std::vector<CTemplate*> templates;
    for (const auto& t : items.Templates()) templates.push_back(t.get());
    for (CTemplate* t : templates) {
        if (!t->net || t->keepout || !t->layer) continue;
        // Planes (the Protel internal planes, or layers made as planes) and
        // layers marked not to be poured keep what the file gave.
        const long number = t->layer->Workspace().GetValue(m_wsLayerNumber);
        const bool plane = t->layer->bias == 5 || (number >= 39 && number <= 54);
        if (plane || (t->layer->flags & CLayer::kNoPourFlag)) continue;
        CPourTemplate pour(1, items);
        pour.SetSilent();
        pour.Pour(t, 100);
    }
}
