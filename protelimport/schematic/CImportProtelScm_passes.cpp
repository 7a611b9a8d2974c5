/*
 * Ties the items drawn on a schematic page into nets by comparing their positions: a match adds a
 * node to a net, sets the end of a wire or bus, or merges two nets. FinishSheet runs the passes
 * for junctions, pins, buses, power objects and lone wires in a fixed order and repeats some of
 * them once if ports were exchanged for mirrored symbols. The passes share the design, the current
 * page m_Page and marks that select items, and position lookups go through m_Index where it is
 * set. Net labels, junction names and block instance pins have entry points of their own, outside
 * FinishSheet.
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

#include <algorithm>
#include <set>

using protel::OnShape;
using protel::RoundedDistance;

namespace {

constexpr int kBusConnection = 16;
// 31 is the bus bit 16 plus the four lower bits. HasConnection treats any lower bit alike, as a
// request to look at wires.
constexpr int kAllConnections = 31;


// A null item or one without the attribute gives an empty string, which callers take as "no port
// name".
CString PortName(const CDesignItem* item) {
    const CAttribute* attribute = item ? item->FindAttribute(DesignAttributeId::kPortName) : nullptr;
    return attribute ? attribute->GetValue() : CString();
}

// Whether the net holds a node whose block port name (attribute 47) is the
// name, without regard to case.
bool HoldsBlockPort(const CNet* net, const CString& name) {
    // A node without the attribute compares as an empty name, so an empty name would match it.
    // ConnectBlockInstancePins drops empty names before they get here.
    for (const CNode* node : net->Nodes())
        if (PortName(node).CompareNoCase(name) == 0) return true;
    return false;
}

} // namespace

// Counts wire ends, not wires: a wire that starts and ends at the node counts twice.
int CImportProtelScm::CountTracks(const CNode* node) const {
    int count = 0;
    CPoint at;
    // With an index and a known position, the wires near the node are enough. Otherwise the wires
    // of the whole design are scanned. A sum does not depend on order, so the unordered lookup
    // will do.
    if (m_Index && NodePosition(node, at)) {
        for (const CTrack* wire : m_Index->TracksNearUnordered(at))
            count += (wire->start == node) + (wire->end == node);
        return count;
    }
    for (const auto& wire : m_Design->ScmItems().Wires()) {
        if (wire->start == node) ++count;
        if (wire->end == node) ++count;
    }
    return count;
}

// Buses are checked first, on the node's own page, and wires after them. A mask of 0 gives false.
bool CImportProtelScm::HasConnection(const CNode* node, int mask) const {
    const CScmItems& items = m_Design->ScmItems();
    if (mask & kBusConnection)
        for (CBus* bus : items.BusesOn(PageOfItem(node)))
            if (bus->startNode == node || bus->endNode == node) return true;
    CPoint at;
    if ((mask & ~kBusConnection) && m_Index && NodePosition(node, at)) {
        for (const CTrack* wire : m_Index->TracksNearUnordered(at))
            if (wire->start == node || wire->end == node) return true;
        // The lookup by position is final here; the full scan below is for calls without an index
        // or for a node without a position.
        return false;
    }
    if (mask & ~kBusConnection)
        for (const auto& wire : items.Wires())
            if (wire->start == node || wire->end == node) return true;
    return false;
}

CString CImportProtelScm::ItemTextString(const CDesignItem* item, int kind) const {
    const CScmText* text = m_Design->ScmItems().FindItemText(item, kind);
    return text ? text->text : CString();
}

// ---------------------------------------------------------------------------
// Net labels.

bool CImportProtelScm::FindLabelTarget(CScmText* label, CNet*& net, CDesignItem*& item) {
    // Wires come before nodes: a node is considered if no wire segment qualifies, however near it
    // is. On false, net and item are left as they were.
    const CBox box = label->GetBasicExtents();
    const CLargePoint at(label->position);
    const CString& name = label->text;
    CNet* wireNet = nullptr;
    CDesignItem* wire = nullptr;
    int wireDistance = 0;
    // A net that already has a different user-defined name is passed over, so a label cannot
    // rename it. Unnamed nets and nets with the label's own name remain.
    auto qualifies = [&name](const CNet* candidate) {
        return !candidate->IsUserDefinedName() || candidate->GetName() == name;
    };
    std::vector<CTrack*> tracks;
    if (m_Index) {
        tracks = m_Index->TracksMeeting(box);
    } else {
        for (CNet* candidate : Nets())
            for (CTrack* track : PageTracks(candidate)) tracks.push_back(track);
    }
    for (CTrack* track : tracks) {
        if (!qualifies(track->net)) continue;
        POSITION pos = nullptr;
        for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos)) {
            // Each segment is tested by itself, since the box of a bent wire can meet the label
            // where the wire does not run.
            if (!box.Covers(s->Box())) continue;
            const int d = protel::Round(s->Distance(at));
            // Distances are rounded before they are compared, and on a tie the earlier track
            // stays. With distances 12, 8 and 8, the second track wins.
            if (wire && d >= wireDistance) continue;
            wire = track;
            wireNet = track->net;
            wireDistance = d;
        }
    }
    if (wire) {
        net = wireNet;
        item = wire;
        return true;
    }
    CNode* node = nullptr;
    CNet* nodeNet = nullptr;
    int nodeDistance = 0;
    POSITION npos = nullptr;
    for (CNet* candidate = m_Design->FirstNet(npos); candidate; candidate = m_Design->NextNet(npos)) {
        if (!qualifies(candidate)) continue;
        for (CNode* n : candidate->Nodes()) {
            CPoint p;
            // Nets can span pages, so the nodes of other pages are dropped here.
            if (!NodePosition(n, p) || PageOfItem(n) != m_Page || !box.Covers(NodeExtents(n))) continue;
            const int d = RoundedDistance(at, CLargePoint(p));
            if (node && d >= nodeDistance) continue;
            node = n;
            nodeNet = candidate;
            nodeDistance = d;
        }
    }
    if (!node) return false;
    net = nodeNet;
    item = node;
    return true;
}

void CImportProtelScm::AttachNetLabels() {
    IndexScope scope(*this);
    CScmItems& items = Items();
    // The labels are gathered first because attach adds and deletes texts, which would disturb a
    // walk over the design's own list.
    std::vector<CScmText*> labels;
    for (const auto& text : items.Texts())
        if (text->page == m_Page && HasMark(text.get(), m_LabelMark)) labels.push_back(text.get());
    for (CScmText* label : labels) {
        const CString name = label->text;
        // Replaces the free label by a text that belongs to the owner, with the same position,
        // style and angle. The label is deleted at the end, so it must not be used after this
        // call.
        auto attach = [&](CDesignItem* owner) {
            CScmText* text = items.AddItemText(owner, DesignAttributeId::kNetName, label->position, label->style, label->angle);
            text->text = name;
            text->page = m_Page;
            items.DeleteText(label);
        };
        // An unconnected pin under the label goes before any wire. It joins the net of that name,
        // which is created if it does not exist yet.
        if (CPad* pad = FindUnconnectedPinAt(label)) {
            CNet* net = FindNet(name);
            if (!net) net = AddNet(name, true);
            net->AddNode(pad);
            attach(pad);
            continue;
        }
        CNet* net = nullptr;
        CDesignItem* item = nullptr;
        if (FindLabelTarget(label, net, item)) {
            // If no net has the name yet, the net that was hit takes it. Otherwise the net that
            // was hit is merged into the one with the name, so one name does not end up on two
            // nets.
            CNet* named = FindNet(name);
            if (!named)
                net->SetName(name, true);
            else
                Merge(named, net);
            // The text is owned by the track end nearer to the label rather than by the track.
            attach(NearerTrackEnd(label->position, item));
            continue;
        }
        // A label that hit nothing remains a free text and gets the page as its scope.
        label->SetScope(m_Page);
    }
}

// ---------------------------------------------------------------------------
// Junctions and pins.

void CImportProtelScm::ConnectJunctions() {
    IndexScope scope(*this);
    std::vector<CJunction*> junctions;
    for (const auto& junction : Items().Junctions())
        if (junction->page == m_Page && HasMark(junction.get(), m_JunctionMark)) junctions.push_back(junction.get());
    for (CJunction* junction : junctions) {
        // The first node of the page at the junction decides the merge.
        CNode* other = nullptr;
        for (CNode* node : NodesAt(junction->GetPosition()))
            if (node != junction) {
                other = node;
                break;
            }
        if (other && other->GetNet() != junction->GetNet()) {
            // The net passed first to Merge is the one the code goes on with. A user-defined name
            // on the junction's net puts that net first; otherwise the other node's net leads. A
            // junction without a net simply joins the other one.
            CNet* own = junction->GetNet();
            if (!own)
                other->GetNet()->AddNode(junction);
            else if (own->IsUserDefinedName())
                Merge(own, other->GetNet());
            else
                Merge(other->GetNet(), own);
        }
        // A connection can change the wires around the junction, so they are looked up anew after
        // each success. The loop ends when no near track accepts the junction, so
        // ConnectNodeToTrack has to return false for a track that already holds it.
        bool changed = true;
        while (changed) {
            changed = false;
            // Wires away from the junction never take it.
            for (CTrack* track : TracksNear(junction->GetPosition()))
                if (ConnectNodeToTrack(track, junction, nullptr)) {
                    changed = true;
                    break;
                }
        }
    }
}

// Tries four kinds of partner in turn. Having a net is the sign that the pin is done, so a later
// step runs if the earlier ones left the pin without one. A pin that finds no partner stays
// without a net.
void CImportProtelScm::ConnectPin(CPad* pin, const PinPartners& partners) {
    const CTrackStyle* wireStyle = Items().FirstTrackStyle();
    // 1. Ports whose pad lies on the pin.
    for (CSymbolInstance* port : partners.ports) {
        if (pin->GetNet()) return;
        POSITION pos = nullptr;
        CPad* q = port->FirstPad(pos);
        if (!q || NodeExtents(pin).Covers(NodeExtents(q)) != 2) continue;
        const CString name = PortName(q);
        // A plain port, or a block port without a name, can only pass on a net it already has;
        // without one it is skipped and the next port is tried.
        if (!port->IsBlockPort() || name.IsEmpty()) {
            if (!q->GetNet()) continue;
            q->GetNet()->AddNode(pin);
        } else {
            if (!q->GetNet()) AddNet(name, true)->AddNode(q);
            CNet* net = q->GetNet();
            // The net of a named block port has to carry a user-defined name. It is merged with
            // the net that has the port's name, or takes that name itself if there is none.
            if (!net->IsUserDefinedName()) {
                if (CNet* named = FindNet(name))
                    Merge(named, net);
                else
                    net->SetName(name, true);
            }
            // The net is asked for again because the merge above may have put q into another one.
            q->GetNet()->AddNode(pin);
        }
        AddPageWire(q->GetNet(), q, pin, q->GetPosition(), pin->GetPosition(), wireStyle);
    }
    // 2. Wires (those away from the pin never take it).
    for (CTrack* track : TracksNear(pin->GetPosition())) {
        // Checked before each track, so that the pin ends up on the first wire that accepts it and
        // is not tied to a second.
        if (pin->GetNet()) return;
        ConnectNodeToTrack(track, pin, nullptr);
    }
    if (pin->GetNet()) return;
    // 3. Power objects standing on the pin.
    for (CSymbolInstance* power : partners.powers) {
        if (pin->GetNet()) return;
        POSITION pos = nullptr;
        CPad* pad = power->FirstPad(pos);
        // The positions must be equal; for ports in step 1 the extents of the two pads are
        // compared instead.
        if (!pad || !pad->GetNet() || pad->GetPosition() != pin->GetPosition()) continue;
        pad->GetNet()->AddNode(pin);
        AddPageWire(pad->GetNet(), pad, pin, pad->GetPosition(), pin->GetPosition(), wireStyle);
    }
    // 4. Pins of placed instances touching it: the first in the order of
    // components, instances and pads.
    std::vector<CPad*> touching;
    if (m_Index) {
        touching = m_Index->ComponentPadsAt(pin->GetPosition());
    } else {
        for (CPad* pad : PagePads(true))
            if (pad->GetPosition() == pin->GetPosition()) touching.push_back(pad);
    }
    for (CPad* other : touching) {
        // The cast is unchecked, so both lookups above must deliver pads that belong to symbol
        // instances.
        auto* instance = static_cast<CSymbolInstance*>(other->GetOwner());
        if (other == pin || !instance->IsPlaced()) continue;
        CNet* net = other->GetNet();
        // If neither pad has a net, a new unnamed one is made and the partner goes in first, so
        // that both share it.
        if (!net) {
            net = AddNet(CString(), false);
            net->AddNode(other);
        }
        net->AddNode(pin);
        AddPageWire(net, pin, other, pin->GetPosition(), other->GetPosition(), wireStyle);
        // One partner is enough. With pins A, B and C on one point and no nets, A makes a net with
        // B; B is then skipped by ConnectPins, and C finds a partner that has that net, unless an
        // earlier step connects it.
        break;
    }
}

void CImportProtelScm::ConnectPins() {
    IndexScope scope(*this);
    // Ports and power objects stay where they are during the pass.
    PinPartners partners;
    // Gathered once for the page, so that ConnectPin need not search the instances again for each
    // pin. The two tests are independent: an instance that passes both is in both lists.
    for (CSymbolInstance* instance : PageOwnInstances()) {
        if (IsPortSymbol(instance->GetSymbol())) partners.ports.push_back(instance);
        if (HasMark(instance, m_PowerMark)) partners.powers.push_back(instance);
    }
    POSITION cpos = nullptr;
    for (CComponent* component = m_Design->FirstComponent(cpos); component; component = m_Design->NextComponent(cpos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(ipos); instance;
             instance = component->NextSymbolInstance(ipos)) {
            if (instance->GetPage() != m_Page) continue;
            // Tested right before the call, because an earlier pin may have given this pad a net
            // by taking it as its partner.
            for (CPad* pad : instance->Pads())
                if (!pad->GetNet()) ConnectPin(pad, partners);
        }
    }
}

// ---------------------------------------------------------------------------
// Buses.

void CImportProtelScm::JoinBuses() {
    CScmItems& items = Items();
    bool joinedAny = true;
    while (joinedAny) {
        joinedAny = false;
        // The list is read anew after each round, since joined buses have been deleted from the
        // design.
        const std::vector<CBus*> buses = items.BusesOn(m_Page);
        // Marks the buses that were absorbed. They are deleted after the inner loop, so the
        // pointers in the list stay usable while pairs are compared.
        std::vector<bool> gone(buses.size(), false);
        for (std::size_t i = 0; i < buses.size(); ++i) {
            if (gone[i]) continue;
            std::vector<std::size_t> lost;
            for (std::size_t j = i + 1; j < buses.size() && !gone[i]; ++j) {
                if (gone[j]) continue;
                CBus* survivor = nullptr;
                if (!TryAndJoinBusses(buses[i], buses[j], survivor, 2)) continue;
                // Either bus can survive. With buses 0, 1 and 2, bus 0 may absorb 1 and then be
                // absorbed by 2: both 1 and 0 are lost, and the inner loop stops because bus i
                // itself is gone.
                const std::size_t loser = survivor == buses[i] ? j : i;
                gone[loser] = true;
                lost.push_back(loser);
            }
            for (std::size_t k : lost) items.DeleteBus(buses[k]);
            // The survivor has a new shape that may now meet buses it was compared with before, so
            // the comparison starts over.
            if (!lost.empty()) {
                joinedAny = true;
                break;
            }
        }
    }
}

// The pad leaves its net before it becomes the end of the bus: a pad on a bus stands for a group
// of nets, not for one. The result is always true, so callers can add it up as 1.
bool CImportProtelScm::ConnectBusEndTo(CBus* bus, bool start, CPad* pad, const CString& name) {
    if (pad->GetNet()) pad->GetNet()->DeleteNode(pad);
    (start ? bus->startNode : bus->endNode) = pad;
    AddBusNetNames(bus, name);
    return true;
}

// Returns how many ends this call tied; 0 for a null bus or one without a shape, which has no end
// points to compare.
int CImportProtelScm::ConnectBusEnds(CBus* bus) {
    if (!bus || bus->shape.IsEmpty()) return 0;
    auto nameOf = [](const CNode* node) {
        auto* pad = dynamic_cast<const CPad*>(node);
        if (!pad) return CString();
        if (pad->IsBlockPort()) return PortName(pad);
        if (dynamic_cast<const CBlockInstance*>(pad->GetOwner())) return pad->GetPinName(1);
        return CString();
    };
    // With both ends tied there is nothing left to connect. A bus without net names still gets
    // them from its start node, or from its end node if the start gives none.
    if (bus->startNode && bus->endNode) {
        if (!bus->FirstNetName().IsEmpty()) return 0;
        CString name = nameOf(bus->startNode);
        if (name.IsEmpty()) name = nameOf(bus->endNode);
        if (!name.IsEmpty()) AddBusNetNames(bus, name);
        return 0;
    }
    int tied = 0;
    const CPoint ends[2] = {bus->shape.StartPoint(), bus->shape.GetSegment(bus->shape.LastPosn()).End()};
    POSITION bpos = nullptr;
    // Block instances are searched before the block ports, so where both lie on an end, the
    // block's pad takes it.
    for (CBlockInstance* block = m_Design->FirstBlockInstance(bpos); block; block = m_Design->NextBlockInstance(bpos)) {
        if (block->GetPage() != m_Page) continue;
        for (CPad* pad : block->Pads())
            for (int e = 0; e < 2; ++e) {
                CNode*& end = e == 0 ? bus->startNode : bus->endNode;
                // An end that is already tied is never replaced. For a block's pad the bus may end
                // anywhere within the pad's extents, whereas the ports below need the exact
                // position.
                if (end || (ends[e] != pad->GetPosition() && !NodeExtents(pad).Contains(ends[e]))) continue;
                tied += ConnectBusEndTo(bus, e == 0, pad, pad->GetPinName(1));
                // A pad takes at most one end, even if both ends of the bus lie on it.
                break;
            }
    }
    for (CSymbolInstance* port : PageOwnInstances()) {
        if (!port->IsBlockPort()) continue;
        for (CPad* pad : port->Pads())
            for (int e = 0; e < 2; ++e) {
                CNode*& end = e == 0 ? bus->startNode : bus->endNode;
                if (end || ends[e] != pad->GetPosition()) continue;
                tied += ConnectBusEndTo(bus, e == 0, pad, PortName(pad));
                break;
            }
    }
    return tied;
}

void CImportProtelScm::ConnectBuses() {
    for (CBus* bus : Items().BusesOn(m_Page)) ConnectBusEnds(bus);
}

void CImportProtelScm::ConnectBusEntries() {
    IndexScope scope(*this);
    const std::vector<CBus*> buses = Items().BusesOn(m_Page);
    // Entries that could not be connected stay in the list, so a later call, such as the second
    // round of FinishSheet, tries them again.
    for (auto it = m_BusEntries.begin(); it != m_BusEntries.end();) {
        CBusTerminalInfo* entry = it->get();
        CBus* bus = nullptr;
        bool firstOnBus = false;
        for (CBus* candidate : buses) {
            // The first bus that holds either point is taken, and on that bus the entry's first
            // point is tested before its second.
            if (OnShape(candidate->shape, entry->GetFirst())) {
                bus = candidate;
                firstOnBus = true;
                break;
            }
            if (OnShape(candidate->shape, entry->GetSecond())) {
                bus = candidate;
                break;
            }
        }
        if (!bus) {
            ++it;
            continue;
        }
        CBusTerminal* made = nullptr;
        // A failed attempt may have made a terminal already. It is handed in again so that the
        // next attempt can go on with it.
        if (auto known = m_EntryTerminals.find(entry); known != m_EntryTerminals.end()) made = known->second;
        // The point on the bus goes first and the point on the wire side second, so the entry is
        // turned round when its second point is the one on the bus.
        const bool connected = firstOnBus ? ConnectBusEntry(bus, entry->GetFirst(), entry->GetSecond(), &made)
                                          : ConnectBusEntry(bus, entry->GetSecond(), entry->GetFirst(), &made);
        if (connected) {
            // The map is keyed by the entry's address, so its record goes before the list destroys
            // the entry.
            m_EntryTerminals.erase(entry);
            it = m_BusEntries.erase(it);
        } else {
            m_EntryTerminals[entry] = made;
            ++it;
        }
    }
}

void CImportProtelScm::ConnectBusTerminals() {
    IndexScope scope(*this);
    for (const auto& owned : Items().BusTerminals()) {
        CBusTerminal* terminal = owned.get();
        CNet* own = terminal->GetNet();
        // A net with one node holds just the terminal, which is therefore still unconnected.
        // Terminals with company in their net are left alone.
        if (terminal->page != m_Page || !own || own->Nodes().size() != 1) continue;
        // The track must end exactly on the terminal; one that merely passes through it does not
        // count. The first such track of another net is taken, and its net leads the merge. After
        // that own may be gone, hence the break.
        for (CTrack* track : TracksNear(terminal->GetPosition()))
            if (track->net != own &&
                (TrackStart(track) == terminal->GetPosition() || TrackEnd(track) == terminal->GetPosition())) {
                Merge(track->net, own);
                break;
            }
    }
}

// ---------------------------------------------------------------------------
// Power objects and lone wires.

void CImportProtelScm::ConnectPowerObjects() {
    IndexScope scope(*this);
    const CTrackStyle* wireStyle = Items().FirstTrackStyle();
    for (CSymbolInstance* power : PageOwnInstances()) {
        if (!HasMark(power, m_PowerMark)) continue;
        POSITION pos = nullptr;
        CPad* p = power->FirstPad(pos);
        // A power object whose pad already has a bus or a wire is finished, which also keeps a
        // second round from connecting it again.
        if (!p || HasConnection(p, kAllConnections)) continue;
        // Only nets with a node at the pad or a wire near it can act; they
        // are taken in design order.
        const std::vector<CNode*> nodes = NodesAt(p->GetPosition());
        const std::vector<CTrack*> tracks = TracksNear(p->GetPosition());
        std::vector<CNet*> nets;
        for (CNode* node : nodes) nets.push_back(node->GetNet());
        for (CTrack* track : tracks) nets.push_back(track->net);
        // Sorting by serial number restores the design order and puts duplicates side by side, as
        // std::unique needs. A net found through both a node and a wire is thus tried once.
        std::sort(nets.begin(), nets.end(), [](const CNet* a, const CNet* b) { return a->GetSerial() < b->GetSerial(); });
        nets.erase(std::unique(nets.begin(), nets.end()), nets.end());
        bool done = false;
        for (CNet* net : nets) {
            // Within one net, nodes go before wires. The pad's own net is skipped here, since
            // sharing its nodes gains nothing, but its wires can still take the pad below.
            if (net != p->GetNet()) {
                for (CNode* node : nodes) {
                    CPoint at;
                    if (node->GetNet() != net || !NodePosition(node, at)) continue;
                    // A pad that has a net brings it along as the leading net of the merge; one
                    // without a net just joins. Either way the pad's net is read again for the
                    // wire that follows.
                    if (p->GetNet())
                        Merge(p->GetNet(), net);
                    else
                        net->AddNode(p);
                    // For a node that is not a connect point the cast gives null, so the wire is
                    // added without an item at that end.
                    AddPageWire(p->GetNet(), p, dynamic_cast<CConnectPoint*>(node), p->GetPosition(), at,
                                    wireStyle);
                    done = true;
                    break;
                }
                // Leaves at once, because the merge may have removed a net that the lists still
                // point to.
                if (done) break;
            }
            for (CTrack* track : tracks)
                if (track->net == net && ConnectNodeToTrack(track, p, p->GetNet())) {
                    done = true;
                    break;
                }
            if (done) break;
        }
    }
}

void CImportProtelScm::JoinLoneWires() {
    IndexScope scope(*this);
    // An end is free if nothing is attached or just a junction. A pad or any other connect point
    // fixes it.
    auto freeEnd = [](const CConnectPoint* node) { return !node || dynamic_cast<const CJunction*>(node); };
    bool restart = true;
    while (restart) {
        restart = false;
        const std::vector<CNet*> nets = Nets();
        for (CNet* net : nets) {
            // Looks for unnamed nets that hold a single track. A net that already gained a second
            // track through a merge no longer qualifies.
            if (net->IsUserDefinedName() || net->Items(CNet::kTrack).size() != 1) continue;
            auto* track = dynamic_cast<CTrack*>(net->Items(CNet::kTrack).front());
            if (!track || track->page != m_Page) continue;
            const bool startFree = freeEnd(track->start);
            const bool endFree = freeEnd(track->end);
            if (!startFree && !endFree) continue;
            const CPoint s = EndItemPosition(track, true);
            const CPoint e = EndItemPosition(track, false);
            CNet* match = nullptr;
            bool throughStart = false;
            // Only wires near the two ends can meet them.
            std::vector<CTrack*> near;
            if (startFree) near = TracksNear(s);
            if (endFree) {
                const std::vector<CTrack*> more = TracksNear(e);
                near.insert(near.end(), more.begin(), more.end());
            }
            // Two lookups were strung together, so the tracks are put back into one common order;
            // the first match below wins and would otherwise depend on which end was searched
            // first.
            ScmPageIndex::SortTracks(near);
            for (CTrack* candidate : near) {
                if (candidate->net == net) continue;
                const CPoint cs = EndItemPosition(candidate, true);
                const CPoint ce = EndItemPosition(candidate, false);
                // The start is asked before the end. For a wire from (0,0) to (100,0), a candidate
                // that ends at (100,0) matches through the end, while one that touches both points
                // counts as a match through the start.
                if (startFree && (cs == s || ce == s)) {
                    match = candidate->net;
                    throughStart = true;
                } else if (endFree && (cs == e || ce == e)) {
                    match = candidate->net;
                }
                if (match) break;
            }
            if (!match) continue;
            // The net that was found leads, so a name it has is kept; the lone wire's net was
            // checked to have no user-defined name. Junctions of the two wires now lie on one
            // point and are joined next.
            Merge(match, net);
            MergeCoincidentJunctions(match);
            if (throughStart && endFree) {
                // The list of nets is rebuilt after a join at the start that left the end free. A
                // restart follows a merge of two nets into one, so the repetition comes to an end.
                restart = true;
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Unwired pins and junction labels.

void CImportProtelScm::ConnectUnwiredPins() {
    IndexScope scope(*this);
    for (CNet* net : Nets()) {
        // A pad that has a connection keeps it: a rescan passes over it
        // without asking again.
        std::set<const CPad*> settled;
        bool rescan = true;
        while (rescan) {
            rescan = false;
            for (CNode* node : PageNodes(net)) {
                auto* pad = dynamic_cast<CPad*>(node);
                // Naming a block port below can merge nets and so move pads while this node list
                // is being walked; pads that are no longer in this net are skipped.
                if (!pad || pad->GetNet() != net || settled.count(pad)) continue;
                if (HasConnection(pad, kAllConnections)) {
                    settled.insert(pad);
                    continue;
                }
                bool connected = false;
                for (CTrack* track : TracksNear(pad->GetPosition())) {
                    if (track->net != net) continue;
                    for (bool start : {true, false}) {
                        CConnectPoint*& end = start ? track->start : track->end;
                        // A track end held by another pad is never taken over, and the end has to
                        // lie exactly on this pad.
                        if (dynamic_cast<CPad*>(end) || (start ? TrackStart(track) : TrackEnd(track)) != pad->GetPosition())
                            continue;
                        // A junction at the end gives way to the pad. The node list may still
                        // contain that junction, so it has to be read again. An empty end needs no
                        // such rescan, and any other kind of connect point keeps its place.
                        if (auto* junction = dynamic_cast<CJunction*>(end)) {
                            ReplaceJunction(junction, pad);
                            rescan = true;
                        } else if (!end) {
                            end = pad;
                        } else {
                            continue;
                        }
                        connected = true;
                        break;
                    }
                    if (connected) break;
                }
                if (connected) settled.insert(pad);
                CNet* padNet = pad->GetNet();
                // Once wired, a block port gives its name to a net that has no user-defined one,
                // as in ConnectPin.
                if (connected && padNet && !padNet->IsUserDefinedName() && pad->IsBlockPort()) {
                    const CString name = PortName(pad);
                    if (!name.IsEmpty()) {
                        // If the net found is the pad's own, there is nothing to merge; SetName
                        // then just makes the name a user-defined one.
                        if (CNet* named = FindNet(name); named && named != padNet)
                            Merge(named, padNet);
                        else
                            padNet->SetName(name, true);
                    }
                }
                if (rescan) break;
            }
        }
    }
}

void CImportProtelScm::MoveJunctionNetNames() {
    IndexScope scope(*this);
    CScmItems& items = Items();
    std::vector<CJunction*> junctions;
    for (const auto& junction : items.Junctions())
        if (junction->page == m_Page && items.FindItemText(junction.get(), DesignAttributeId::kNetName)) junctions.push_back(junction.get());
    for (CJunction* junction : junctions) {
        // Where three or more wire ends meet, the name may stay on the junction. With fewer, the
        // name is moved to the far end of one of its wires.
        if (CountTracks(junction) >= 3) continue;
        CNode* nearest = nullptr;
        int best = 0;
        for (const auto& wire : items.Wires()) {
            // Picks the opposite end of a wire attached to the junction. Wires that do not touch
            // it give null, and a wire that returns to the same junction is dropped as well.
            CConnectPoint* other = wire->start == junction ? wire->end : wire->end == junction ? wire->start : nullptr;
            if (!other || other == junction) continue;
            // Another junction with fewer than three wire ends is no better a place, as its own
            // name would be moved too.
            if (dynamic_cast<CJunction*>(other) && CountTracks(other) < 3) continue;
            const int d = RoundedDistance(CLargePoint(junction->GetPosition()), CLargePoint(other->GetPosition()));
            if (nearest && d >= best) continue;
            nearest = other;
            best = d;
        }
        // If no far end is suitable, the name stays with the junction.
        if (!nearest) continue;
        for (CScmText* text : items.ItemTexts(junction))
            if (text->kind == DesignAttributeId::kNetName) items.SetTextOwner(text, nearest);
    }
}

// ---------------------------------------------------------------------------
// Block instances (all pages).

void CImportProtelScm::MergeNetsByBlockPortName(CPad* pad, const CString& name) {
    for (CNet* net : Nets()) {
        // Read again on each turn, because a merge may have put the pad into another net. The
        // pad's own net is skipped.
        CNet* padNet = pad->GetNet();
        if (!padNet || net == padNet || !HoldsBlockPort(net, name)) continue;
        // A user-defined name on the net that was found lets that net lead. Otherwise the pad's
        // net leads, and it is given a name if it has no user-defined one.
        if (net->IsUserDefinedName()) {
            Merge(net, padNet);
        } else {
            Merge(padNet, net);
            if (!padNet->IsUserDefinedName()) NameMultiPageNet(padNet);
        }
    }
}

// For a pad without a net. If two nets N1 and N2 hold the port name "CLK", the pad joins N1 here
// and the call at the end merges N2 with it. If no net holds the name, the pad stays without one.
void CImportProtelScm::JoinNetByBlockPortName(CPad* pad, const CString& name) {
    for (CNet* net : Nets()) {
        if (!HoldsBlockPort(net, name)) continue;
        net->AddNode(pad);
        if (!net->IsUserDefinedName()) NameMultiPageNet(net);
        break;
    }
    if (pad->GetNet()) MergeNetsByBlockPortName(pad, name);
}

void CImportProtelScm::ConnectBlockInstancePins() {
    POSITION bpos = nullptr;
    for (CBlockInstance* block = m_Design->FirstBlockInstance(bpos); block; block = m_Design->NextBlockInstance(bpos))
        for (CPad* pad : block->Pads()) {
            const CString name = pad->GetPinName(1);
            // Pads at the end of a bus were taken out of their nets by ConnectBusEndTo and must
            // not be put back into one by name.
            if (name.IsEmpty() || HasConnection(pad, kBusConnection)) continue;
            if (pad->GetNet())
                MergeNetsByBlockPortName(pad, name);
            else
                JoinNetByBlockPortName(pad, name);
        }
}

// ---------------------------------------------------------------------------
// Ports wired at their far end.

CSymbolInstance* CImportProtelScm::ReplaceInstanceSymbol(CSymbolInstance* instance, CSymbol* symbol) {
    // Places a new instance at the same position, rotation and page. The old instance remains in
    // the design and the caller has to delete it; on null nothing has been changed.
    CScmItems& items = Items();
    CSymbolInstance* replacement = m_Design->AddSymbolInstance(symbol, nullptr);
    if (!replacement) return nullptr;
    for (const auto& attribute : instance->GetAttributes())
        replacement->SetAttribute(attribute.name, attribute.id, attribute.value);
    // Without the mark, the next round of ConnectPowerObjects would pass over the new instance.
    if (HasMark(instance, m_PowerMark)) SetMark(replacement, m_PowerMark);
    items.PlaceInstance(replacement, instance->GetPosition(), instance->GetRotation(), instance->GetPage());
    // The old pads' texts (their names) pass to the new pads.
    const std::vector<CPad*> oldPads = instance->Pads();
    const std::vector<CPad*> newPads = replacement->Pads();
    // Pads are paired by index, so both symbols have to list them in the same order. Surplus pads
    // on either side are left out.
    for (std::size_t i = 0; i < oldPads.size() && i < newPads.size(); ++i) {
        for (const auto& attribute : oldPads[i]->GetAttributes())
            newPads[i]->SetAttribute(attribute.name, attribute.id, attribute.value);
        for (CScmText* text : items.ItemTexts(oldPads[i])) {
            // If the new pad already has a text of this kind, that one keeps its place and takes
            // over the wording. Otherwise the old text itself changes owner, so it does not depend
            // on the old pad any more.
            if (CScmText* own = items.FindItemText(newPads[i], text->kind)) {
                own->text = text->text;
                items.DeleteText(text);
            } else {
                items.SetTextOwner(text, newPads[i]);
            }
        }
    }
    return replacement;
}

bool CImportProtelScm::ReplaceUnconnectedPortSymbols(int fontIndex) {
    IndexScope scope(*this);
    CScmItems& items = Items();
    bool replacedAny = false;
    for (CSymbolInstance* instance : PageOwnInstances()) {
        CSymbol* symbol = instance->GetSymbol();
        if (!symbol || !IsPortSymbol(symbol)) continue;
        POSITION pos = nullptr;
        CPad* oldPad = instance->FirstPad(pos);
        // A port is exchanged when its first pad is in a net but has neither a bus nor a wire.
        // Ports without a net are left as they are.
        if (!oldPad || !oldPad->GetNet() || HasConnection(oldPad, kAllConnections)) continue;
        CSymbol* mirrored = nullptr;
        // A mirrored symbol made before is found by name and used again, so several ports with one
        // symbol share one mirrored copy.
        if (auto it = m_MirroredNames.find(symbol->GetName()); it != m_MirroredNames.end())
            mirrored = m_Design->FindDocSymbol(it->second);
        if (!mirrored) mirrored = CreateMirroredPortSymbol(symbol);
        // Fetched now because the old pad disappears together with its instance.
        CNet* n = oldPad->GetNet();
        CSymbolInstance* replacement = ReplaceInstanceSymbol(instance, mirrored);
        if (!replacement) continue;
        // The index refers to the pads themselves, so the old ones must leave it before their
        // instance is deleted. The new ones have to be in it for later lookups.
        for (CPad* old : instance->Pads()) m_Index->RemoveNode(old);
        for (CPad* fresh : replacement->Pads()) m_Index->AddNode(fresh);
        m_Design->DeleteSymbolInstance(instance);
        replacedAny = true;
        POSITION npos = nullptr;
        CPad* pad = replacement->FirstPad(npos);
        if (!pad) continue;
        // Looks for the net of whatever lies at the new position of the pad. For a plain port,
        // finding nothing keeps the old net, a user-named net takes the pad, and an unnamed one is
        // merged into the old net.
        CNet* f = FindNetAtItem(pad);
        if (!pad->IsBlockPort()) {
            if (!f) {
                n->AddNode(pad);
            } else if (f->IsUserDefinedName()) {
                f->AddNode(pad);
            } else {
                n->AddNode(pad);
                Merge(n, f);
            }
        } else {
            n->AddNode(pad);
            if (f && f != n) f->AddNode(pad);
        }
        const int kind = mirrored->GetSymbolType() == SymbolType::kBlockPort ? DesignAttributeId::kPortName : DesignAttributeId::kNetName;
        // Reached without a text if the old pad had none of this kind to pass on.
        if (!items.FindItemText(pad, kind)) {
            CScmText* text = items.AddItemText(pad, kind, pad->GetPosition() + CPoint(ScaleLength(10), 0),
                                               GetTextStyle(fontIndex), 0);
            text->alignment = 0;
            text->verticalAlignment = 5;
        }
    }
    return replacedAny;
}

void CImportProtelScm::FinishSheet(int fontIndex) {
    ConnectJunctions();
    ConnectPins();
    // Comes before ConnectBuses, so that joined pieces are tied at their outer ends and not where
    // they met.
    JoinBuses();
    bool again = true;
    // Exchanged ports have their pads in new places, so the passes run once more to tie them. The
    // second round does not exchange ports again, which would turn them back, and ends the loop.
    for (int round = 0; round < 2 && again; ++round) {
        ConnectBuses();
        ConnectPowerObjects();
        ConnectBusEntries();
        ConnectBusTerminals();
        JoinLoneWires();
        ConnectUnwiredPins();
        again = round == 0 && ReplaceUnconnectedPortSymbols(fontIndex);
    }
}
