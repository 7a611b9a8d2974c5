/*
 * Makes, finds and deletes the items of a board and keeps the plain pointers between them in step.
 * The vectors of CPcbItems own the items, each in its own allocation, so a pointer handed out
 * stays good while more are added and ends when its item is deleted. DeleteTrack, DeleteCopper and
 * DeleteNetClass therefore clear the references to an item before erasing the entry that owns it.
 * Searches by name or pad style run in the order made and give the first match, or null.
 */
#include "platform/corlow/CPcbItems.h"

#include "platform/corlow/CSymbolInstance.h"

#include <algorithm>
#include <unordered_set>
#include <cmath>

bool SamePadStyle(const CPadStyle& a, const CPadStyle& b) {
    const CPadShapeValues& x = a.GetValues();
    const CPadShapeValues& y = b.GetValues();
    if (x.shape != y.shape || x.size != y.size || x.second != y.second || x.third != y.third ||
        x.fourth != y.fourth || a.GetHoleDiameter() != b.GetHoleDiameter() || a.IsPlated() != b.IsPlated() ||
        a.CountExceptions() != b.CountExceptions())
        return false;
    // Exceptions are paired by index, so the same ones added in another order make the styles
    // differ. The counts are already known to be equal here, which keeps the index in range for
    // both.
    for (int i = 0; i < a.CountExceptions(); ++i) {
        const CPadStyleException* e = a.GetException(i);
        const CPadStyleException* f = b.GetException(i);
        if (e->GetLayer() != f->GetLayer() || e->GetShape() != f->GetShape() || e->GetSize() != f->GetSize() ||
            e->GetSecondDimension() != f->GetSecondDimension() || e->GetThirdDimension() != f->GetThirdDimension() ||
            e->GetFourthDimension() != f->GetFourthDimension())
            return false;
    }
    return true;
}

namespace {

template <class T>
std::vector<T*> ItemsAs(const CNet& net, CNet::ItemKind kind) {
    std::vector<T*> items;
    // The cast is unchecked: T must be the type that was added to the net under this kind. The
    // result is a copy of the list, so a caller can change the net while going through it.
    for (CDesignItem* item : net.Items(kind)) items.push_back(static_cast<T*>(item));
    return items;
}

} // namespace

std::vector<CTrack*> NetTracks(const CNet& net) {
    return ItemsAs<CTrack>(net, CNet::kTrack);
}

std::vector<CCopper*> NetCoppers(const CNet& net) {
    return ItemsAs<CCopper>(net, CNet::kCopper);
}

bool IsEmptyNet(const CNet& net) {
    return net.Nodes().empty() && net.Items(CNet::kTrack).empty() && net.Items(CNet::kCopper).empty();
}

CTrack* CPcbItems::AddTrack(CNet* net, CConnectPoint* a, CConnectPoint* b, int width) {
    m_tracks.push_back(std::make_unique<CTrack>());
    CTrack* track = m_tracks.back().get();
    track->start = a;
    track->end = b;
    track->width = width;
    track->net = net;
    // The net keeps only a plain pointer, which DeleteTrack takes back before the track goes.
    if (net) net->AddItem(CNet::kTrack, track);
    return track;
}

CPcbItems::CPcbItems() : m_allLayers("All Layers") {
    // This layer is a member apart from m_layers, so the layer searches and orderings here do not
    // meet it.
    m_allLayers.allLayers = true;
    m_allLayers.side = 5;
    m_allSpan.name = "All Layers";
}

// Nodes tell their nets when they go, so the nets go last.
CPcbItems::~CPcbItems() {
    m_nodes.clear();
    m_holes.clear();
    m_coppers.clear();
    m_tracks.clear();
    m_nets.clear();
}

CLayerClass* CPcbItems::FindLayerClass(const CString& name) const {
    for (const auto& c : m_classes)
        if (c->name.CompareNoCase(name) == 0) return c.get();
    return nullptr;
}

CLayerClass* CPcbItems::FindLayerClass(int type) const {
    for (const auto& c : m_classes)
        if (c->type == type) return c.get();
    return nullptr;
}

CLayerClass* CPcbItems::AddLayerClass(const CString& name, int type) {
    m_classes.push_back(std::make_unique<CLayerClass>());
    m_classes.back()->name = name;
    m_classes.back()->type = type;
    return m_classes.back().get();
}

CLayer* CPcbItems::AddLayer(const CString& name, CLayerClass* layerClass, int type, int side) {
    // Without a class the layer is made with class type -1.
    m_layers.push_back(std::make_unique<CLayer>(name, type, layerClass ? layerClass->type : -1));
    CLayer* layer = m_layers.back().get();
    layer->layerClass = layerClass;
    layer->side = side;
    return layer;
}

CLayer* CPcbItems::FindLayer(const CString& name) const {
    for (const auto& l : m_layers)
        if (l->GetName().CompareNoCase(name) == 0) return l.get();
    return nullptr;
}

CLayer* CPcbItems::FindElectricalLayer(int side) const {
    // On side 0 the lowest order that is not negative wins, and an unplaced layer stands only
    // until a placed one turns up: orders -1, 6, 5 give 5. On another side the highest wins: 8, 12
    // give 12. A tie keeps the layer made first.
    CLayer* found = nullptr;
    for (const auto& l : m_layers) {
        if (!l->IsElectrical() || l->side != side) continue;
        // The outermost: the first on top, the last on the bottom by order.
        if (!found || (side == 0 ? l->order >= 0 && (found->order < 0 || l->order < found->order)
                                 : l->order > found->order))
            found = l.get();
    }
    return found;
}

std::vector<CLayer*> CPcbItems::OrderedLayers() const {
    std::vector<CLayer*> layers;
    for (const auto& l : m_layers) layers.push_back(l.get());
    std::stable_sort(layers.begin(), layers.end(), [](const CLayer* a, const CLayer* b) {
        // A negative order means not placed and sorts last: orders 5, -1, 4 come out as 4, 5, -1.
        // The stable sort keeps layers of equal order as they were made.
        if ((a->order < 0) != (b->order < 0)) return a->order >= 0;
        return a->order < b->order;
    });
    return layers;
}

void CPcbItems::SetDefaultLayerOrder() {
    // Top-side layers, then copper from top through inner to bottom, then
    // bottom-side layers, then the rest; each group keeps its making order.
    auto group = [](const CLayer* l) {
        const bool copper = l->IsElectrical();
        if (!copper) return l->side == 0 ? 0 : l->side == 1 ? 4 : 5;
        return l->side == 0 ? 1 : l->side == 1 ? 3 : 2;
    };
    std::vector<CLayer*> layers;
    for (const auto& l : m_layers) layers.push_back(l.get());
    std::stable_sort(layers.begin(), layers.end(), [&](const CLayer* a, const CLayer* b) {
        if (group(a) != group(b)) return group(a) < group(b);
        if (a->order >= 0 && b->order >= 0) return a->order < b->order;
        return false;
    });
    int position = 4;
    // Every layer gets a place, without gaps: three layers become 4, 5 and 6, and none stays
    // negative.
    for (CLayer* l : layers) l->order = position++;
}

CLayerSpan* CPcbItems::FindLayerSpan(const CLayer* start, const CLayer* end) const {
    // Start and end must match in this order; a span with its ends swapped is a different one.
    for (const auto& s : m_spans)
        if (s->start == start && s->end == end) return s.get();
    return nullptr;
}

CLayerSpan* CPcbItems::AddLayerSpan(CLayer* start, CLayer* end, const CString& name) {
    m_spans.push_back(std::make_unique<CLayerSpan>(CLayerSpan{start, end, name}));
    return m_spans.back().get();
}

CPadStyle* CPcbItems::FindPadStyle(const CPadStyle& like) const {
    for (const auto& s : m_padStyles)
        if (SamePadStyle(*s, like)) return s.get();
    return nullptr;
}

CPadStyle* CPcbItems::AddPadStyle(std::unique_ptr<CPadStyle> style) {
    m_padStyles.push_back(std::move(style));
    return m_padStyles.back().get();
}

CNet* CPcbItems::AddNet(const CString& name, bool userName) {
    m_nets.push_back(std::make_unique<CNet>(name, userName));
    return m_nets.back().get();
}

void CPcbItems::DeleteNet(CNet* net) {
    // Coppers outlive the net and are left on none, while its tracks are deleted with it. Both
    // loops go over copies of the net's lists.
    for (CCopper* c : NetCoppers(*net)) c->SetNet(nullptr);
    for (CTrack* t : NetTracks(*net)) std::erase_if(m_tracks, [t](const auto& p) { return p.get() == t; });
    std::erase_if(m_nets, [net](const auto& n) { return n.get() == net; });
}

CConnectPoint* CPcbItems::FindNode(const CNet* net, const CPoint& point, const CLayer* layer) {
    if (!net) return nullptr;
    for (CNode* n : net->Nodes()) {
        // Nodes that are not connect points are passed over. The point is compared with the node's
        // own position, not with NodeBoardPosition, and a via matches on whatever layer is asked
        // for.
        auto* p = dynamic_cast<CConnectPoint*>(n);
        if (p && p->GetPosition() == point && p->OnLayer(layer)) return p;
    }
    return nullptr;
}

CMountingHole* CPcbItems::AddMountingHole() {
    m_holes.push_back(std::make_unique<CMountingHole>());
    return m_holes.back().get();
}

void CPcbItems::DeleteCopper(CCopper* copper) {
    // The net and the template hold the copper by address, so both must let go before the erase
    // destroys it.
    SetCopperNet(copper, nullptr);
    if (copper->GetTemplate()) std::erase(copper->GetTemplate()->coppers, copper);
    std::erase_if(m_coppers, [copper](const auto& c) { return c.get() == copper; });
}

void CPcbItems::SetCopperNet(CCopper* copper, CNet* net) {
    // The old net has to be told first, as SetNet overwrites the pointer that leads to it.
    if (copper->GetNet()) copper->GetNet()->RemoveItem(copper);
    copper->SetNet(net);
    if (net) net->AddItem(CNet::kCopper, copper);
}

void CPcbItems::DeleteNetClass(CNetClass* netClass) {
    for (const auto& net : m_nets)
        if (net->GetNetClass() == netClass) net->SetNetClass(nullptr);
    std::erase_if(m_netClasses, [netClass](const auto& c) { return c.get() == netClass; });
}

void CPcbItems::DeleteNodes(const std::vector<CConnectPoint*>& nodes) {
    if (nodes.empty()) return;
    const std::unordered_set<const CConnectPoint*> asked(nodes.begin(), nodes.end());
    std::unordered_set<const CConnectPoint*> doomed;
    // Only nodes owned here are doomed. The asked pointers are compared by address and not
    // followed, so foreign or repeated ones have no effect.
    for (const auto& n : m_nodes)
        if (asked.count(n.get())) doomed.insert(n.get());
    // Nets are gathered while the nodes still exist, and as a set, so a net losing several nodes
    // has its tracks walked once.
    std::unordered_set<CNet*> nets;
    for (const CConnectPoint* node : doomed)
        if (node->GetNet()) nets.insert(node->GetNet());
    for (CNet* net : nets)
        for (CDesignItem* item : net->Items(CNet::kTrack)) {
            auto* t = static_cast<CTrack*>(item);
            // The track itself stays, with a null end where the node was; code that follows start
            // or end must allow for that.
            if (doomed.count(t->start)) t->start = nullptr;
            if (doomed.count(t->end)) t->end = nullptr;
        }
    // Erasing comes last, since the steps above still read the nodes; as they go, they tell their
    // nets.
    std::erase_if(m_nodes, [&](const auto& n) { return doomed.count(n.get()) != 0; });
}

void CPcbItems::DeleteTrack(CTrack* track) {
    // The net is reached through the track, so it must drop the track before the erase.
    if (track->net) track->net->RemoveItem(track);
    std::erase_if(m_tracks, [track](const auto& t) { return t.get() == track; });
}

CPoint NodeBoardPosition(const CConnectPoint& point) {
    const auto* pad = dynamic_cast<const CPad*>(&point);
    // A pad of a symbol instance holds its position in the instance's terms and needs ToBoard;
    // vias, junctions and pads without an instance already stand in board terms.
    const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
    return instance ? instance->ToBoard(point.GetPosition()) : point.GetPosition();
}
