/*
 * Keeps items in a list and, beside it, an R-tree of their boxes that answers which of them meet a
 * given box. The tree holds each box with its item's place in the list, and a hit leads back to
 * the item through that number, so entries must not be reordered or removed. The ordered search is
 * built on the visiting one.
 */
#include "platform/gorsedge/CTiledPlane.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using TilePoint = bg::model::point<int, 2, bg::cs::cartesian>;
using TileBox = bg::model::box<TilePoint>;
using TileValue = std::pair<TileBox, int>;

// Boost expects the lowest corner first. Callers filter out empty boxes before converting.
TileBox ToTileBox(const CBox& box) {
    return TileBox(TilePoint(box.left, box.bottom), TilePoint(box.right, box.top));
}
} // namespace

struct CTiledPlane::Index {
    bgi::rtree<TileValue, bgi::quadratic<16>> tree;
};

CTiledPlane::CTiledPlane() : m_index(std::make_unique<Index>()) {}

// Defaulted here, where Index is complete, as the unique_ptr needs to delete it.
CTiledPlane::~CTiledPlane() = default;

void CTiledPlane::AddItem(const CBox& box, void* item) {
    // Listed even when its box is empty, so the item still takes a number and counts; only the
    // tree leaves it out.
    m_items.push_back({box, item});
    if (!box.IsEmpty()) m_index->tree.insert(TileValue(ToTileBox(box), static_cast<int>(m_items.size()) - 1));
}

void CTiledPlane::VisitItems(const CBox& box, Visitor visit, void* context) const {
    if (box.IsEmpty() || m_index->tree.empty()) return;
    // The query stops at the first hit after the visitor asked to stop.
    bool going = true;
    m_index->tree.query(bgi::intersects(ToTileBox(box)) && bgi::satisfies([&going](const TileValue&) { return going; }),
                        boost::make_function_output_iterator([&](const TileValue& v) {
                            // Checked again so that the visitor is not called once it has returned
                            // false.
                            if (going) going = visit(context, m_items[static_cast<std::size_t>(v.second)].item, v.second);
                        }));
}

void CTiledPlane::FindItems(const CBox& box, std::vector<void*>& found) const {
    found.clear();
    std::vector<int> indices;
    VisitItems(
        box,
        [](void* context, void*, int index) {
            static_cast<std::vector<int>*>(context)->push_back(index);
            return true;
        },
        &indices);
    // The tree gives hits in any order; numbers grow as items are added, so sorting restores that
    // order.
    std::sort(indices.begin(), indices.end());
    for (int i : indices) found.push_back(m_items[static_cast<std::size_t>(i)].item);
}
