// The polygon operations run on the coordinates as they are: Boost.Geometry's
// rescaling of every input point to integers, repeated for each union, cost
// more than the unions themselves. Set before any Boost.Geometry header, in
// every source of the library that uses it.
#ifndef BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#endif

#include "designbasics/outlines/BoxIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <utility>

namespace {

namespace bg = boost::geometry;
using IndexPoint = bg::model::point<int, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using IndexValue = std::pair<IndexBox, std::size_t>;

IndexBox ToIndexBox(const CBox& box) {
    return IndexBox(IndexPoint(box.left, box.bottom), IndexPoint(box.right, box.top));
}

} // namespace

struct BoxIndex::Tree {
    bg::index::rtree<IndexValue, bg::index::rstar<16>> rtree;
};

BoxIndex::BoxIndex(const std::vector<CBox>& boxes) : m_tree(std::make_unique<Tree>()), m_count(boxes.size()) {
    std::vector<IndexValue> values;
    values.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (!boxes[i].IsEmpty()) values.emplace_back(ToIndexBox(boxes[i]), i);
    // Bulk loading packs the tree once.
    m_tree->rtree = decltype(m_tree->rtree)(values.begin(), values.end());
}

BoxIndex::~BoxIndex() = default;
BoxIndex::BoxIndex(BoxIndex&&) noexcept = default;

void BoxIndex::Meeting(const CBox& box, std::size_t from, std::vector<std::size_t>& out) const {
    out.clear();
    if (box.IsEmpty()) return;
    m_tree->rtree.query(bg::index::intersects(ToIndexBox(box)),
                        boost::make_function_output_iterator([&](const IndexValue& v) {
                            if (v.second >= from) out.push_back(v.second);
                        }));
    std::sort(out.begin(), out.end());
}

std::size_t BoxIndex::FirstHolding(const CPoint& p) const {
    std::size_t first = m_count;
    m_tree->rtree.query(bg::index::intersects(IndexPoint(p.x, p.y)),
                        boost::make_function_output_iterator(
                            [&](const IndexValue& v) { first = std::min(first, v.second); }));
    return first;
}
