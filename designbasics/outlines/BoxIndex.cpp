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
#include <cmath>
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

PointGrid::PointGrid(const std::vector<CBox>& boxes) : m_boxes(boxes) {
    CBox all;
    std::size_t live = 0;
    long double span = 0;
    for (const CBox& b : boxes) {
        if (b.IsEmpty()) continue;
        all.Include(b);
        ++live;
        span += static_cast<long double>(b.Width()) + b.Height();
    }
    if (live == 0) return;
    // Cells about as wide as a box, and about as many as boxes: a box then
    // meets a few cells, a cell a few boxes.
    const long long width = static_cast<long long>(all.right) - all.left + 1;
    const long long height = static_cast<long long>(all.top) - all.bottom + 1;
    const long long mean = static_cast<long long>(span / (2 * static_cast<long double>(live))) + 1;
    const long long even = static_cast<long long>(
        std::sqrt(static_cast<long double>(width) * static_cast<long double>(height) / static_cast<long double>(live)));
    constexpr long long kMostPerSide = 2048;
    m_cell = std::max({mean, even, width / kMostPerSide + 1, height / kMostPerSide + 1, 1LL});
    m_left = all.left;
    m_bottom = all.bottom;
    m_columns = (width + m_cell - 1) / m_cell;
    m_rows = (height + m_cell - 1) / m_cell;
    constexpr long long kMostCells = 64;
    const auto cells = [&](const CBox& b, auto visit) {
        const long long c0 = (b.left - m_left) / m_cell, c1 = (b.right - m_left) / m_cell;
        const long long r0 = (b.bottom - m_bottom) / m_cell, r1 = (b.top - m_bottom) / m_cell;
        for (long long r = r0; r <= r1; ++r)
            for (long long c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * m_columns + c));
    };
    const auto spread = [&](const CBox& b) {
        return ((b.right - m_left) / m_cell - (b.left - m_left) / m_cell + 1) *
               ((b.top - m_bottom) / m_cell - (b.bottom - m_bottom) / m_cell + 1);
    };
    m_start.assign(static_cast<std::size_t>(m_columns * m_rows) + 1, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CBox& b = boxes[i];
        if (b.IsEmpty()) continue;
        if (spread(b) > kMostCells) m_large.push_back(i);
        else cells(b, [&](std::size_t c) { ++m_start[c + 1]; });
    }
    for (std::size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
    m_entries.resize(m_start.back());
    std::vector<std::size_t> fill(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CBox& b = boxes[i];
        if (b.IsEmpty() || spread(b) > kMostCells) continue;
        cells(b, [&](std::size_t c) { m_entries[fill[c]++] = i; });
    }
}

void PointGrid::Holding(const CPoint& p, std::vector<std::size_t>& out) const {
    out.clear();
    const auto holds = [&](std::size_t i) {
        const CBox& b = m_boxes[i];
        return p.x >= b.left && p.x <= b.right && p.y >= b.bottom && p.y <= b.top;
    };
    for (const std::size_t i : m_large)
        if (holds(i)) out.push_back(i);
    const long long c = (static_cast<long long>(p.x) - m_left), r = (static_cast<long long>(p.y) - m_bottom);
    if (c >= 0 && r >= 0 && c / m_cell < m_columns && r / m_cell < m_rows) {
        const std::size_t cell = static_cast<std::size_t>((r / m_cell) * m_columns + c / m_cell);
        const std::size_t from = out.size();
        for (std::size_t k = m_start[cell]; k < m_start[cell + 1]; ++k)
            if (holds(m_entries[k])) out.push_back(m_entries[k]);
        // Each part is ascending already; the large boxes are few.
        if (from != 0) std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    }
}
