/*
 * Joins the wires, pads, junctions and bus entries of a page into nets, and offers the queries and
 * merges that such joining needs. A wire goes from AddWire through ConnectPoints, which finds or
 * makes the item at each end and settles on one net, while ConnectNodeToTrack ties a node to a
 * wire that already exists. AddBusEntry just stores an entry, and ConnectBusEntry makes the
 * terminal that links it to a wire. Several lookups use the page index while there is one and scan
 * the design otherwise, so new nodes and wires have to be made known to the index too.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "protelimport/entry/CBusTerminalInfo.h"
#include "protelimport/entry/ImportHelpers.h"
#include "protelimport/schematic/PageGeometry.h"
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ScmItems.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/stannard/NetNames.h"

#include <algorithm>
#include <set>
#include <tuple>

using protel::OnShape;
using protel::RoundedDistance;

namespace {

// Bus entries snap to wire ends closer than this (rounded distance).
constexpr int kBusEntrySnap = 199;


// Where a pad of a page's instance comes in the walk over the page's pads:
// components' instances first (component, instance, pad), then the
// design's own instances.
std::tuple<int, std::int64_t, std::int64_t, std::int64_t> PagePadKey(const CPad* pad) {
    // The cast is unchecked, so the pad has to be owned by a symbol instance.
    auto* instance = static_cast<const CSymbolInstance*>(pad->GetOwner());
    const CComponent* component = instance->GetOwner();
    // A pad of the design's own instances gets 1 and 0 as its first two parts, so it sorts after
    // the pads of components and then by the serials of its instance and itself.
    return {component ? 0 : 1, component ? component->GetSerial() : 0, instance->GetSerial(), pad->GetSerial()};
}

} // namespace

// ---------------------------------------------------------------------------
// Small queries of the page.

std::vector<CNet*> CImportProtelScm::Nets() const {
    // The list is a snapshot: nets added or merged afterwards do not show in it, so a caller that
    // changes nets while walking has to fetch it again.
    std::vector<CNet*> nets;
    POSITION pos = nullptr;
    for (CNet* net = m_Design->FirstNet(pos); net; net = m_Design->NextNet(pos)) nets.push_back(net);
    return nets;
}

CNet* CImportProtelScm::FindNet(const CString& name) const {
    // Nets are added with an empty name in this code, so an empty search text must not be
    // compared; it could pick an unrelated unnamed net.
    if (name.IsEmpty()) return nullptr;
    POSITION pos = nullptr;
    for (CNet* net = m_Design->FirstNet(pos); net; net = m_Design->NextNet(pos))
        if (net->GetName() == name) return net;
    return nullptr;
}

CNet* CImportProtelScm::AddNet(const CString& name, bool userDefined) {
    return m_Design->NewNet(name, userDefined);
}

void CImportProtelScm::Merge(CNet* survivor, CNet* absorbed) {
    // Callers hand over nets that may be null or already the same, and a net must not be merged
    // into itself.
    if (survivor && absorbed && survivor != absorbed) survivor->MergeNet(absorbed);
}

// On a tie the first net wins: with both names user-defined, or neither, a survives. Callers
// therefore pass the net they would rather keep as a.
CNet* CImportProtelScm::Survivor(CNet* a, CNet* b) {
    if (!a) return b;
    if (!b) return a;
    return b->IsUserDefinedName() && !a->IsUserDefinedName() ? b : a;
}

// Marks live in the item's workspace under a slot number held by the reader. A value other than 0
// counts as set, and a null item counts as unmarked.
bool CImportProtelScm::HasMark(const CDesignItem* item, int slot) const {
    return item && item->Workspace().GetValue(slot) != 0;
}

void CImportProtelScm::SetMark(CDesignItem* item, int slot) {
    if (item) item->Workspace().SetValue(slot, 1, true);
}

void CImportProtelScm::MarkLabel(CScmText* label) {
    SetMark(label, m_LabelMark);
}

void CImportProtelScm::MarkPower(CSymbolInstance* instance) {
    SetMark(instance, m_PowerMark);
}

void CImportProtelScm::MarkJunction(CJunction* junction) {
    SetMark(junction, m_JunctionMark);
}

bool CImportProtelScm::IsPortSymbol(const CSymbol* symbol) const {
    return HasMark(symbol, m_PortSymbolMark);
}

// Components' pads come before the design's own. Searches that take the first match depend on this
// order when two pads stand at the same point.
std::vector<CPad*> CImportProtelScm::PagePads(bool componentsOnly) const {
    std::vector<CPad*> pads;
    POSITION pos = nullptr;
    for (CComponent* component = m_Design->FirstComponent(pos); component; component = m_Design->NextComponent(pos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(ipos); instance;
             instance = component->NextSymbolInstance(ipos))
            if (instance->GetPage() == m_Page)
                for (CPad* pad : instance->Pads()) pads.push_back(pad);
    }
    if (!componentsOnly)
        for (CSymbolInstance* instance : PageOwnInstances())
            for (CPad* pad : instance->Pads()) pads.push_back(pad);
    return pads;
}

std::vector<CSymbolInstance*> CImportProtelScm::PageOwnInstances() const {
    std::vector<CSymbolInstance*> instances;
    POSITION pos = nullptr;
    for (CSymbolInstance* instance = m_Design->FirstSymbolInstance(pos); instance;
         instance = m_Design->NextSymbolInstance(pos))
        if (instance->GetPage() == m_Page) instances.push_back(instance);
    return instances;
}

std::vector<CTrack*> CImportProtelScm::PageTracks(const CNet* net) const {
    std::vector<CTrack*> tracks;
    for (CDesignItem* item : net->Items(CNet::kTrack)) {
        auto* track = dynamic_cast<CTrack*>(item);
        if (track && track->page == m_Page) tracks.push_back(track);
    }
    return tracks;
}

std::vector<CNode*> CImportProtelScm::PageNodes(const CNet* net) const {
    std::vector<CNode*> nodes;
    for (CNode* node : net->Nodes())
        if (PageOfItem(node) == m_Page) nodes.push_back(node);
    return nodes;
}

CPoint CImportProtelScm::TrackStart(const CTrack* track) const {
    return track->shape.StartPoint();
}

CPoint CImportProtelScm::TrackEnd(const CTrack* track) const {
    // A wire with an empty shape gives a default point here, not a real position, so code that
    // compares ends has to test for an empty shape first, as FindNetAtItem does.
    return track->shape.IsEmpty() ? CPoint() : track->shape.GetSegment(track->shape.LastPosn()).End();
}

// The attached item decides and the drawn shape is the fallback, so the result can differ from
// TrackStart or TrackEnd when the item stands slightly off the wire.
CPoint CImportProtelScm::EndItemPosition(const CTrack* track, bool start) const {
    const CConnectPoint* node = start ? track->start : track->end;
    if (node) return node->GetPosition();
    return start ? TrackStart(track) : TrackEnd(track);
}

// ---------------------------------------------------------------------------
// Wires.

CNet* CImportProtelScm::ConnectPoints(const CPoint& a, const CPoint& b, CDesignItem*& nodeA, CDesignItem*& nodeB) {
    nodeA = nodeB = nullptr;
    const std::vector<CNode*> atA = NodesAt(a);
    const std::vector<CNode*> atB = NodesAt(b);
    // 1. The first net with a node of the page at either end, and its nodes
    // there.
    CNet* result = nullptr;
    // The net with the lowest serial wins, and end a wins a tie. With net 5 at a and net 3 at b
    // the result is net 3, and net 5 is merged in step 3 unless a pad fills end a first.
    for (const std::vector<CNode*>* nodes : {&atA, &atB})
        if (!nodes->empty() && (!result || nodes->front()->GetNet()->GetSerial() < result->GetSerial()))
            result = nodes->front()->GetNet();
    // Works in two ways: given a net, it finds the first node of that net; given null, the first
    // node whose net has a serial above "after".
    auto firstOf = [](const std::vector<CNode*>& nodes, const CNet* net, std::int64_t after) -> CNode* {
        for (CNode* node : nodes)
            if (net ? node->GetNet() == net : node->GetNet()->GetSerial() > after) return node;
        return nullptr;
    };
    if (result) {
        nodeA = firstOf(atA, result, 0);
        nodeB = firstOf(atB, result, 0);
    }
    // 2. Pads of the page's instances, components' first.
    if (!nodeA || !nodeB) {
        std::vector<CPad*> pads = PadsAt(a);
        if (b != a) {
            // Both ends' pads in the one order of the page's pads.
            const std::vector<CPad*> more = PadsAt(b);
            pads.insert(pads.end(), more.begin(), more.end());
            std::sort(pads.begin(), pads.end(), [](const CPad* x, const CPad* y) { return PagePadKey(x) < PagePadKey(y); });
        }
        for (CPad* pad : pads) {
            // Pads fill only the ends that step 1 left empty. A pad taken here may already belong
            // to another net; step 5 brings the two together.
            if (!nodeA && pad->GetPosition() == a)
                nodeA = pad;
            else if (!nodeB && pad->GetPosition() == b)
                nodeB = pad;
            if (nodeA && nodeB) break;
        }
    }
    // 3. A node of a later net at a missing end.
    if (result && (!nodeA || !nodeB) && (nodeA || nodeB)) {
        // One end holds a node of the result and the other has neither such a node nor a pad. A
        // node found there belongs to a different net, so the new wire makes the two nets one.
        const bool missingA = !nodeA;
        if (CNode* found = firstOf(missingA ? atA : atB, nullptr, result->GetSerial())) {
            (missingA ? nodeA : nodeB) = found;
            CNet* other = found->GetNet();
            CNet* survivor = Survivor(result, other);
            Merge(survivor, survivor == result ? other : result);
            result = survivor;
        }
    }
    // 4. A new net when nothing was found.
    if (!result) result = AddNet(CString(), false);
    // 5. The end nodes join the result.
    for (CDesignItem* item : {nodeA, nodeB}) {
        auto* node = dynamic_cast<CNode*>(item);
        // The comparison uses the current result, which the first end may have just changed. Pads
        // without a net are added here; pads with one have their net merged.
        if (!node || node->GetNet() == result) continue;
        if (CNet* other = node->GetNet()) {
            // Unlike in Survivor, the net of the end item wins whenever its name is user-defined,
            // even if the result has such a name as well.
            CNet* survivor = other->IsUserDefinedName() ? other : result;
            Merge(survivor, survivor == result ? other : result);
            result = survivor;
        } else {
            result->AddNode(node);
        }
    }
    // 6. Junctions where nothing is.
    for (auto [end, point] : {std::make_pair(&nodeA, a), std::make_pair(&nodeB, b)}) {
        // By now the result is final, so a new junction goes straight into the right net. The
        // index must learn of it, or a later wire ending at this point would miss it while the
        // index is in use.
        if (*end) continue;
        CJunction* junction = Items().AddJunction(result, point, m_JunctionStyle, m_Page);
        if (m_Index) m_Index->AddNode(junction);
        *end = junction;
    }
    return result;
}

std::vector<CPad*> CImportProtelScm::PadsAt(const CPoint& point) const {
    if (m_Index) {
        // Component pads are put before own pads to give the same order as the scan below, so that
        // both ways pick the same first pad.
        std::vector<CPad*> pads = m_Index->ComponentPadsAt(point);
        const std::vector<CPad*> own = m_Index->OwnPadsAt(point);
        pads.insert(pads.end(), own.begin(), own.end());
        return pads;
    }
    std::vector<CPad*> pads;
    for (CPad* pad : PagePads(false))
        if (pad->GetPosition() == point) pads.push_back(pad);
    return pads;
}

CTrack* CImportProtelScm::AddWire(const CPoint& a, const CPoint& b, const CTrackStyle* style) {
    CDesignItem* nodeA = nullptr;
    CDesignItem* nodeB = nullptr;
    CNet* net = ConnectPoints(a, b, nodeA, nodeB);
    // ConnectPoints leaves an item at both ends, so the wire starts out attached on both sides.
    // Without a style it gets the wire style of width code 1.
    return AddPageWire(net, dynamic_cast<CConnectPoint*>(nodeA), dynamic_cast<CConnectPoint*>(nodeB), a, b,
                           style ? style : m_WireStyles[1]);
}

CDesignItem* CImportProtelScm::NearerTrackEnd(const CPoint& point, CDesignItem* item) {
    auto* track = dynamic_cast<CTrack*>(item);
    if (!track) return item;
    // The comparison is strict, so equal distances give the end node. With a node on one side
    // only, that node is returned however far away it is; with none, the wire itself; an item that
    // is no wire comes back unchanged.
    if (track->start &&
        (!track->end ||
         RoundedDistance(point, track->start->GetPosition()) < RoundedDistance(point, track->end->GetPosition())))
        return track->start;
    if (track->end) return track->end;
    return track;
}

CNet* CImportProtelScm::FindNetAtItem(CDesignItem* item) {
    // More than a query: a wire whose free end lies exactly at the item gets the item attached
    // there. The item is not added to the returned net, so that is left to the caller.
    auto* point = dynamic_cast<CConnectPoint*>(item);
    if (!point) return nullptr;
    CPage* page = PageOfItem(item);
    const CPoint at = point->GetPosition();
    const CBox extents = NodeExtents(point);
    if (m_Index) return FindNetAtItemIndexed(point, at, extents);
    const std::vector<CNet*> nets = Nets();
    // Wires of all nets are tried before nodes of any net, so a wire of a later net beats a node
    // of an earlier one. A wire of the item's own net can be the answer too.
    for (CNet* net : nets)
        for (CDesignItem* it : net->Items(CNet::kTrack)) {
            auto* track = dynamic_cast<CTrack*>(it);
            if (!track || track->page != page || track->shape.IsEmpty()) continue;
            if (TrackStart(track) == at) {
                if (!track->start) track->start = point;
                return net;
            }
            if (TrackEnd(track) == at) {
                if (!track->end) track->end = point;
                return net;
            }
            POSITION pos = nullptr;
            for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos))
                if (extents.Covers(s->Box()) == 2) return net;
        }
    for (CNet* net : nets) {
        // The item's own net is skipped in this second search, since its other nodes would say
        // nothing about a new connection.
        if (net == point->GetNet()) continue;
        for (CNode* node : net->Nodes())
            if (node != point && PageOfItem(node) == page && extents.Covers(NodeExtents(node)) == 2) return net;
    }
    return nullptr;
}

// The same answer from the page index: the wires meeting the item's box in
// design order, then the nets of the nodes inside it, the oldest first.
CNet* CImportProtelScm::FindNetAtItemIndexed(CConnectPoint* point, const CPoint& at, const CBox& extents) {
    for (CTrack* track : m_Index->TracksMeeting(extents)) {
        if (track->shape.IsEmpty()) continue;
        if (TrackStart(track) == at) {
            if (!track->start) track->start = point;
            return track->net;
        }
        if (TrackEnd(track) == at) {
            if (!track->end) track->end = point;
            return track->net;
        }
        POSITION pos = nullptr;
        for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos))
            if (extents.Covers(s->Box()) == 2) return track->net;
    }
    CNet* found = nullptr;
    for (CNode* node : m_Index->NodesWithin(extents)) {
        CNet* net = node->GetNet();
        if (node == point || net == point->GetNet() || extents.Covers(NodeExtents(node)) != 2) continue;
        // The index does not hand out nodes net by net, so the lowest serial is kept to match the
        // scan, which stops at the first net in design order.
        if (!found || net->GetSerial() < found->GetSerial()) found = net;
    }
    return found;
}

void CImportProtelScm::NameMultiPageNet(CNet* net) {
    if (!net) return;
    // A set counts each page once, so several nodes on one page still make a single-page net,
    // which keeps its name.
    std::set<const CPage*> pages;
    for (CNode* node : net->Nodes())
        if (const CPage* page = PageOfItem(node)) pages.insert(page);
    if (pages.size() < 2) return;
    if (m_NetBaseName.IsEmpty()) m_NetBaseName = "NET1";
    // The name just given is kept as the starting point of the next search. Passing true marks it
    // user-defined, so it prevails over unnamed nets in later merges.
    m_NetBaseName = FindFreeNetName(m_Design, m_NetBaseName);
    net->SetName(m_NetBaseName, true);
}

CNet* CImportProtelScm::MergeItemNets(CDesignItem* a, CDesignItem* b, CNet* prefer) {
    CNet* netA = a ? a->GetNet() : nullptr;
    CNet* netB = b ? b->GetNet() : nullptr;
    // With a preferred net only the net of a is merged; that of b is left alone, and the caller
    // has to merge it, as ConnectNodeToTrack does.
    if (prefer) {
        Merge(prefer, netA);
        return prefer;
    }
    // An item without a net takes the other's (nothing to merge).
    if (!netA) return netB;
    if (!netB || netB == netA) return netA;
    // The net of b gives way unless its name is user-defined; then it survives even if the net of
    // a has such a name too.
    if (!netB->IsUserDefinedName()) {
        Merge(netA, netB);
        return netA;
    }
    Merge(netB, netA);
    return netB;
}

CPad* CImportProtelScm::FindUnconnectedPinAt(const CScmText* text) {
    if (m_Index) {
        // Just the pads of components count as pins here, so ports and power objects at the text's
        // position are passed over.
        for (CPad* pad : m_Index->ComponentPadsAt(text->position))
            if (!pad->GetNet()) return pad;
        return nullptr;
    }
    for (CPad* pad : PagePads(true))
        if (!pad->GetNet() && pad->GetPosition() == text->position) return pad;
    return nullptr;
}

void CImportProtelScm::MergeCoincidentJunctions(CNet* net) {
    if (!net) return;
    bool replaced = true;
    // Each replacement changes the net's nodes, so the list and the map are built afresh before
    // going on. Three junctions at (100, 200) take three rounds: two that replace one each by the
    // first, and one that finds nothing left.
    while (replaced) {
        replaced = false;
        std::map<std::pair<int, int>, CJunction*> first;
        for (CNode* node : PageNodes(net)) {
            auto* junction = dynamic_cast<CJunction*>(node);
            if (!junction) continue;
            const auto key = std::make_pair(junction->GetPosition().x, junction->GetPosition().y);
            auto [it, fresh] = first.emplace(key, junction);
            if (fresh) continue;
            ReplaceJunction(junction, it->second);
            replaced = true;
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Bus entries.

void CImportProtelScm::AddBusEntry(CPoint a, CPoint b) {
    // Only a is tested against the buses already on the page. If it lies on none, b is taken as
    // the bus point without a test, so the buses have to be read before their entries.
    const std::vector<CBus*> buses = Items().BusesOn(m_Page);
    bool aOnBus = false;
    for (CBus* bus : buses)
        if (OnShape(bus->shape, a)) {
            aOnBus = true;
            break;
        }
    // The first point is the far end, the second the one on the bus.
    if (aOnBus)
        m_BusEntries.push_back(std::make_unique<CBusTerminalInfo>(b, a));
    else
        m_BusEntries.push_back(std::make_unique<CBusTerminalInfo>(a, b));
}

void CImportProtelScm::FreeBusEntries() {
    // The terminal map is keyed by the addresses of these entries, so both go together; otherwise
    // a new entry at a reused address could pick up an old terminal.
    m_BusEntries.clear();
    m_EntryTerminals.clear();
}

bool CImportProtelScm::ConnectBusEntry(CBus* bus, const CPoint& onBus, const CPoint& other) {
    return ConnectBusEntry(bus, onBus, other, nullptr);
}

bool CImportProtelScm::ConnectBusEntry(CBus* bus, const CPoint& p, const CPoint& q, CBusTerminal** made) {
    CTrack* found = nullptr;
    bool atStart = false;
    CPoint first = p;
    CPoint second = q;
    // The first wire end in reach is taken, not the nearest: nets and wires go in design order,
    // and for each wire the start is tried before the end and q before p.
    for (CNet* net : Nets()) {
        for (CTrack* track : PageTracks(net)) {
            const CPoint s = TrackStart(track);
            const CPoint e = TrackEnd(track);
            // Start to q, start to p, end to q, end to p.
            const struct {
                CPoint end;
                bool start;
                bool toQ;
            } tests[] = {{s, true, true}, {s, true, false}, {e, false, true}, {e, false, false}};
            for (const auto& t : tests) {
                // The limit itself is included: a rounded distance of 199 snaps, 200 does not.
                if (RoundedDistance(t.end, t.toQ ? q : p) > kBusEntrySnap) continue;
                found = track;
                atStart = t.start;
                // The terminal keeps the point that did not match and moves the other onto the
                // wire end. With q at (1000, 0) and a wire starting at (1100, 0), first becomes p
                // and second becomes (1100, 0).
                first = t.toQ ? p : q;
                second = t.end;
                break;
            }
            if (found) break;
        }
        if (found) break;
    }
    CBusTerminal* terminal = made && *made ? *made : nullptr;
    // A terminal from an earlier attempt is moved to the points found now, so that repeated
    // attempts do not pile up terminals for one entry.
    if (terminal) {
        terminal->first = first;
        terminal->second = second;
        terminal->SetPosition(second);
    } else {
        terminal = Items().AddBusTerminal(bus, first, second, m_Page);
        if (m_Index) m_Index->AddNode(terminal);
        if (made) *made = terminal;
    }
    if (!found) {
        // Until a wire turns up the terminal sits in an unnamed net of its own. False tells the
        // caller that the entry is still pending.
        if (!terminal->GetNet()) AddNet(CString(), false)->AddNode(terminal);
        return false;
    }
    // A reference to the wire's own pointer, so assigning to it below attaches the terminal to the
    // wire.
    CConnectPoint*& end = atStart ? found->start : found->end;
    if (!end) {
        end = terminal;
        // The old net is read before AddNode, which changes the terminal's net; afterwards a
        // pending net from an earlier attempt could no longer be found and merged.
        CNet* old = terminal->GetNet();
        found->net->AddNode(terminal);
        if (old && old != found->net) Merge(found->net, old);
    } else if (auto* junction = dynamic_cast<CJunction*>(end)) {
        CNet* old = terminal->GetNet();
        // The terminal leaves its pending net before it takes the place of the junction in the
        // junction's net.
        if (old && old != junction->GetNet()) old->DeleteNode(terminal);
        ReplaceJunction(junction, terminal);
    } else {
        found->net->AddNode(terminal);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Wires meeting nodes.

CTrack* CImportProtelScm::ConnectNodeToTrack(CTrack* track, CConnectPoint* node, CNet* preferNet) {
    // Returns null when nothing was joined, the same wire when the node took one of its ends, and
    // the new second piece after a split.
    if (!track || !node || track->start == node || track->end == node || track->shape.IsEmpty()) return nullptr;
    const CPoint at = node->GetPosition();
    auto join = [&] {
        // The preferred net wins if there is one. MergeItemNets may leave the node outside the
        // chosen net, either because the node had none or because its net was not merged, and the
        // lines below make up for both.
        CNet* net = MergeItemNets(track, node, preferNet);
        if (!net) net = track->net;
        if (net && node->GetNet() != net) {
            if (node->GetNet())
                Merge(net, node->GetNet());
            else
                net->AddNode(node);
        }
    };
    for (bool start : {true, false}) {
        if ((start ? TrackStart(track) : TrackEnd(track)) != at) continue;
        CConnectPoint*& end = start ? track->start : track->end;
        if (!end) {
            join();
            end = node;
            return track;
        }
        // A junction gives way to the node. An end held by another kind of item, such as a pad, is
        // left as it is.
        if (auto* junction = dynamic_cast<CJunction*>(end)) {
            join();
            ReplaceJunction(junction, node);
            return track;
        }
    }
    // A node inside the wire splits it there; its own ends were dealt with
    // above and would only give an empty piece.
    if (at == TrackStart(track) || at == TrackEnd(track)) return nullptr;
    CShape& shape = track->shape;
    int index = 0;
    POSITION hit = nullptr;
    for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false), ++index)
        if (shape.GetSegment(pos).Distance(CLargePoint(at)) <= 1.0) {
            hit = pos;
            break;
        }
    if (!hit) return nullptr;
    // Nets are joined only once a segment is hit, so a miss leaves the design unchanged. The
    // wire's net is read after this because the merge may have replaced it.
    join();
    CNet* net = track->net;
    // The piece takes over the wire's old end item, so it must be made before track->end is set to
    // the node.
    CTrack* piece = AddPageWire(net, node, track->end, at, TrackEnd(track), track->style);
    piece->shape = shape;
    // The new piece keeps the hit segment and those after it, the old wire
    // those before it and the hit segment up to the node.
    for (int i = 0; i < index; ++i) piece->shape.RemoveSegment(piece->shape.FirstPosn());
    // With three segments and the node on the second (index 1), the piece drops the first, starts
    // at the node and runs on through the third; the old wire keeps the first and the second up to
    // the node.
    piece->shape.SetSegmentStart(piece->shape.FirstPosn(), at);
    while (shape.LastPosn() != hit) shape.RemoveSegment(shape.LastPosn());
    shape.SetSegmentEnd(hit, at);
    track->end = node;
    // AddPageWire knew just the two end points of the piece, so the index is given it again now
    // that its real shape is set.
    if (m_Index) m_Index->AddTrack(piece);
    return piece;
}
