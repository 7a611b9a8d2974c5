/*
 * Indexes a board's items once, in the constructor, and answers box queries from the result. Each
 * extent goes through Index::Add into a list for its layer, with a running number; the lists then
 * become one R-tree per layer, the null key standing for every layer. Locate queries the trees
 * that apply, sorts the hits by that number and appends the items to the caller's list.
 */
#include "platform/corlow/CLocateItems.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <unordered_map>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using GeoPoint = bg::model::point<long long, 2, bg::cs::cartesian>;
using GeoBox = bg::model::box<GeoPoint>;
// The box, the item's place in board order, the item.
struct Entry {
    GeoBox box;
    std::size_t order;
    CDesignItem* item;
};

struct EntryBox {
    using result_type = GeoBox;
    const GeoBox& operator()(const Entry& e) const { return e.box; }
};

// Identity decides, not the box: two items with equal extents remain different entries.
struct EntryEqual {
    bool operator()(const Entry& a, const Entry& b) const { return a.item == b.item && a.order == b.order; }
};

using Tree = bgi::rtree<Entry, bgi::rstar<16>, EntryBox, EntryEqual>;

// Boost takes the lowest corner first, so left and bottom must not exceed right and top.
GeoBox ToGeo(const CBox& b) {
    return GeoBox(GeoPoint(b.left, b.bottom), GeoPoint(b.right, b.top));
}

} // namespace

struct CLocateItems::Index {
    // By layer; items of every layer under null.
    std::unordered_map<const CLayer*, std::vector<Entry>> pending;
    std::unordered_map<const CLayer*, Tree> trees;
    std::size_t count = 0;

    void Add(const CLayer* layer, const CBox& box, CDesignItem* item) {
        if (box.IsEmpty()) return;
        // Both ways of standing on every layer share the null key, which leaves Locate one extra
        // tree to search. The count in the next statement runs across all layers, so hits from
        // different trees can be put in one order.
        if (layer && layer->allLayers) layer = nullptr;
        pending[layer].push_back(Entry{ToGeo(box), count++, item});
    }
};

CLocateItems::CLocateItems(CDesign* design, bool, bool, bool) : m_index(std::make_unique<Index>()) {
    if (!design || !design->HasPcbItems()) return;
    CPcbItems& items = design->PcbItems();
    Index& index = *m_index;
    if (items.HasBoard())
        for (const auto& c : items.Board().Coppers()) index.Add(c->layer, c->shape.Box(), c.get());
    for (const auto& c : items.Coppers()) index.Add(c->layer, c->Box(), c.get());
    for (const auto& t : items.Tracks()) {
        CBox box = t->shape.Box();
        // Half the width is added on each side of the shape's box: 5 for a track 10 wide.
        box.Inflate(t->width / 2, t->width / 2, t->width / 2, t->width / 2);
        index.Add(t->layer, box, t.get());
    }
    for (const auto& b : items.Boards()) index.Add(b->layer, b->Box(), b.get());
    for (const auto& a : items.Areas()) index.Add(a->layer, a->Box(), a.get());
    for (const auto& t : items.Texts()) index.Add(t->GetLayer(), CBox(t->GetPosition(), t->GetPosition()), t.get());
    for (const auto& n : items.Nodes()) {
        const CBoundaryShape* shape = n->GetShape(nullptr, false);
        const CBox box = shape ? shape->Box() : CBox(n->GetPosition(), n->GetPosition());
        index.Add(n->GetLayer(), box, n.get());
    }
    // Given the whole range at once, Boost packs the tree instead of inserting entry by entry.
    for (auto& [layer, entries] : index.pending) index.trees.emplace(layer, Tree(entries.begin(), entries.end()));
    index.pending.clear();
}

// Defined here because unique_ptr needs the complete Index to delete it.
CLocateItems::~CLocateItems() = default;

void CLocateItems::Locate(const CLayer* layer, const CBox& box, std::vector<CDesignItem*>& out) const {
    if (box.IsEmpty()) return;
    std::vector<Entry> found;
    const GeoBox query = ToGeo(box);
    auto search = [&](const CLayer* key) {
        auto it = m_index->trees.find(key);
        if (it != m_index->trees.end()) it->second.query(bgi::intersects(query), std::back_inserter(found));
    };
    if (layer && !layer->allLayers) {
        search(layer);
        search(nullptr);
    } else {
        // An entry sits in a single tree, so going through all of them yields none twice.
        for (const auto& entry : m_index->trees) entry.second.query(bgi::intersects(query), std::back_inserter(found));
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : found) out.push_back(e.item);
}
