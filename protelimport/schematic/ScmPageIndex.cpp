/*
 * Finds the wires and nodes of one page at a point or in a box without walking the whole design.
 * The constructor files what the design holds, and the running pass keeps that in step through
 * AddTrack, AddNode and RemoveNode. Wires go under the grid cells their box touches, or into a
 * separate list when they cover too many; nodes go under their exact position. Queries fetch
 * candidates from there and test net and page again, since these can change after filing. Where
 * order matters, a final sort by net and place in the net also removes repeats.
 */
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Design order of a member of a net: the net's age, then its place in the
// net.
template <class M, class T>
std::pair<std::int64_t, std::size_t> OrderOf(const CNet* net, const std::vector<M*>& members, const T* item) {
    // An item missing from its net's list gets the list's size as its place and so sorts behind
    // the members.
    const auto it = std::find(members.begin(), members.end(), item);
    return {net->GetSerial(), static_cast<std::size_t>(it - members.begin())};
}

// Each item must be on a net, as its net is used unchecked. Keys are worked out once per item
// because each costs a search through the net's list; {3, 5} comes before {7, 0}, so the net's age
// decides first.
template <class T, class Members>
void SortInDesignOrder(std::vector<T*>& items, Members members) {
    std::vector<std::pair<std::pair<std::int64_t, std::size_t>, T*>> keyed;
    keyed.reserve(items.size());
    for (T* item : items) keyed.push_back({OrderOf(item->GetNet(), members(item->GetNet()), item), item});
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Repeats of an item have equal keys, so the sort has put them side by side, as unique needs.
    keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second == b.second; }),
                keyed.end());
    items.clear();
    for (const auto& entry : keyed) items.push_back(entry.second);
}

const std::vector<CNode*>& NodesOf(const CNet* net) {
    return net->Nodes();
}

} // namespace

// Nodes on nets are filed first. The later loops take only those without a net, so none is filed
// twice. NodesAt hides these until they get a net, and then they need no second AddNode.
ScmPageIndex::ScmPageIndex(const CDesign& design, const CPage* page) : m_page(page) {
    POSITION pos = nullptr;
    for (CNet* net = design.FirstNet(pos); net; net = design.NextNet(pos)) {
        for (CDesignItem* item : net->Items(CNet::kTrack))
            if (auto* track = dynamic_cast<CTrack*>(item); track && track->page == page) AddTrack(track);
        for (CNode* node : net->Nodes())
            if (PageOfItem(node) == page) AddNode(node);
    }
    // Pads that are on no net yet may get one during the pass.
    POSITION cpos = nullptr;
    for (CComponent* component = design.FirstComponent(cpos); component; component = design.NextComponent(cpos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(ipos); instance;
             instance = component->NextSymbolInstance(ipos))
            if (instance->GetPage() == page)
                for (CPad* pad : instance->Pads())
                    if (!pad->GetNet()) AddNode(pad);
    }
    POSITION spos = nullptr;
    for (CSymbolInstance* instance = design.FirstSymbolInstance(spos); instance; instance = design.NextSymbolInstance(spos))
        if (instance->GetPage() == page)
            for (CPad* pad : instance->Pads())
                if (!pad->GetNet()) AddNode(pad);
    if (design.HasScmItems())
        for (const auto& junction : const_cast<CDesign&>(design).ScmItems().Junctions())
            if (junction->page == page && !junction->GetNet()) AddNode(junction.get());
}

void ScmPageIndex::AddTrack(CTrack* track) {
    if (!track || track->shape.IsEmpty()) return;
    const CBox box = track->shape.Box();
    // Counted in long long so that the product of a huge box cannot overflow. A level wire from x
    // = 0 to 3000000 touches columns 0 to 2 and counts as 3 cells.
    const long long cells = (static_cast<long long>(Cell(box.right)) - Cell(box.left) + 1) *
                            (static_cast<long long>(Cell(box.top)) - Cell(box.bottom) + 1);
    if (cells > kMaxCellsPerTrack) {
        m_large.push_back(track);
        return;
    }
    // The margin of one unit matches the one in TracksNearUnordered, which looks in a single cell.
    // A wire ending at x = 1048575, the last unit of column 0, is also filed in column 1 and so is
    // found from x = 1048576.
    for (int x = Cell(box.left - 1); x <= Cell(box.right + 1); ++x)
        for (int y = Cell(box.bottom - 1); y <= Cell(box.top + 1); ++y) m_cells[Key(x, y)].push_back(track);
}

// The key is the position at the time of the call; a node that moves later stays under its old
// key.
void ScmPageIndex::AddNode(CNode* node) {
    CPoint at;
    if (node && NodePosition(node, at)) m_nodes[Key(at.x, at.y)].push_back(node);
}

// Searches under the node's present position, so call it before the node is moved or deleted.
void ScmPageIndex::RemoveNode(const CNode* node) {
    CPoint at;
    if (!node || !NodePosition(node, at)) return;
    auto it = m_nodes.find(Key(at.x, at.y));
    if (it == m_nodes.end()) return;
    std::erase(it->second, node);
}

std::vector<CTrack*> ScmPageIndex::TracksNear(const CPoint& point) const {
    std::vector<CTrack*> found = TracksNearUnordered(point);
    SortTracks(found);
    return found;
}

std::vector<CTrack*> ScmPageIndex::TracksNearUnordered(const CPoint& point) const {
    std::vector<CTrack*> found;
    auto take = [&](CTrack* track) {
        if (!track->net || track->page != m_page) return;
        CBox box = track->shape.Box();
        // Only the box is tested. A slanted or bent wire can be returned for a point well off its
        // line, so callers that need contact must test the shape.
        box.Inflate(1, 1, 1, 1);
        if (box.Contains(point)) found.push_back(track);
    };
    if (auto it = m_cells.find(Key(Cell(point.x), Cell(point.y))); it != m_cells.end())
        for (CTrack* track : it->second) take(track);
    for (CTrack* track : m_large) take(track);
    return found;
}

void ScmPageIndex::SortTracks(std::vector<CTrack*>& tracks) {
    SortInDesignOrder(tracks, [](const CNet* net) -> const std::vector<CDesignItem*>& { return net->Items(CNet::kTrack); });
}

std::vector<CNode*> ScmPageIndex::NodesAt(const CPoint& point) const {
    std::vector<CNode*> found;
    if (auto it = m_nodes.find(Key(point.x, point.y)); it != m_nodes.end())
        for (CNode* node : it->second)
            if (node->GetNet() && PageOfItem(node) == m_page) found.push_back(node);
    SortInDesignOrder(found, NodesOf);
    return found;
}

std::vector<CNode*> ScmPageIndex::NodesWithin(const CBox& box) const {
    std::vector<CNode*> found;
    for (const auto& [key, nodes] : m_nodes) {
        // Undoes Key: x is in the upper half and y in the lower. Going through 32 bits restores
        // the sign, so -5 comes back as -5.
        const CPoint at(static_cast<int>(static_cast<std::uint32_t>(key >> 32)), static_cast<int>(static_cast<std::uint32_t>(key)));
        if (!box.Contains(at)) continue;
        for (CNode* node : nodes)
            if (node->GetNet() && PageOfItem(node) == m_page) found.push_back(node);
    }
    return found;
}

// Only for pads of components' instances: the key follows pad, instance and component without
// checking any of them.
void ScmPageIndex::SortComponentPads(std::vector<CPad*>& pads) {
    auto key = [](const CPad* pad) {
        auto* instance = static_cast<const CSymbolInstance*>(pad->GetOwner());
        return std::make_tuple(instance->GetOwner()->GetSerial(), instance->GetSerial(), pad->GetSerial());
    };
    std::sort(pads.begin(), pads.end(), [&](const CPad* a, const CPad* b) { return key(a) < key(b); });
    pads.erase(std::unique(pads.begin(), pads.end()), pads.end());
}


std::vector<CTrack*> ScmPageIndex::TracksMeeting(const CBox& box) const {
    std::vector<CTrack*> found;
    if (box.IsEmpty()) return found;
    auto take = [&](CTrack* track) {
        if (track->net && track->page == m_page && box.Covers(track->shape.Box())) found.push_back(track);
    };
    const long long cells = (static_cast<long long>(Cell(box.right)) - Cell(box.left) + 1) *
                            (static_cast<long long>(Cell(box.top)) - Cell(box.bottom) + 1);
    // Beyond this many cells, walking the filled ones replaces a lookup for each cell of the box,
    // most useful when a large box is mostly bare. Both ways can meet a wire several times;
    // SortTracks drops the repeats.
    if (cells > 4096) {
        for (const auto& [key, tracks] : m_cells)
            for (CTrack* track : tracks) take(track);
    } else {
        for (int x = Cell(box.left); x <= Cell(box.right); ++x)
            for (int y = Cell(box.bottom); y <= Cell(box.top); ++y)
                if (auto it = m_cells.find(Key(x, y)); it != m_cells.end())
                    for (CTrack* track : it->second) take(track);
    }
    for (CTrack* track : m_large) take(track);
    SortTracks(found);
    return found;
}


std::vector<CPad*> ScmPageIndex::InstancePadsAt(const CPoint& point, bool components) const {
    std::vector<CPad*> found;
    if (auto it = m_nodes.find(Key(point.x, point.y)); it != m_nodes.end())
        for (CNode* node : it->second) {
            auto* pad = dynamic_cast<CPad*>(node);
            auto* instance = pad ? dynamic_cast<CSymbolInstance*>(pad->GetOwner()) : nullptr;
            // An instance with an owner belongs to a component. Pads without a net are kept,
            // unlike in NodesAt, so that unconnected pins can be found.
            if (instance && (instance->GetOwner() != nullptr) == components && instance->GetPage() == m_page)
                found.push_back(pad);
        }
    return found;
}

std::vector<CPad*> ScmPageIndex::ComponentPadsAt(const CPoint& point) const {
    std::vector<CPad*> found = InstancePadsAt(point, true);
    SortComponentPads(found);
    return found;
}

std::vector<CPad*> ScmPageIndex::OwnPadsAt(const CPoint& point) const {
    std::vector<CPad*> found = InstancePadsAt(point, false);
    // These instances have no component, so the key starts at the instance; SortComponentPads
    // would follow a null owner here.
    auto key = [](const CPad* pad) { return std::make_pair(pad->GetOwner()->GetSerial(), pad->GetSerial()); };
    std::sort(found.begin(), found.end(), [&](const CPad* a, const CPad* b) { return key(a) < key(b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
