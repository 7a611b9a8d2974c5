#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace marrowick::geometry {

// The bounding shape of a shape-tree node as a plain value: eight bounds in
// octagon order (min x, min y, max x, max y, min x-y, max x-y, min x+y,
// max x+y). A box keeps the diagonal bounds through its corners, so one
// closed bound test serves boxes and octagons in any combination; union and
// area follow the tree's kind (box or octagon).
struct TreeBounds {
    enum Index { MIN_X, MIN_Y, MAX_X, MAX_Y, MIN_DIFF, MAX_DIFF, MIN_SUM, MAX_SUM };

    std::array<std::int32_t, 8> b{};

    static TreeBounds ofBox(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY) {
        using M = IntegerMath;
        return {{minX, minY, maxX, maxY, M::wrapSub(minX, maxY), M::wrapSub(maxX, minY), M::wrapAdd(minX, minY),
                 M::wrapAdd(maxX, maxY)}};
    }
    static TreeBounds of(const AxisBox& box) {
        return ofBox(box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y);
    }
    static TreeBounds of(const OctagonBox& o) { return {o.bounds()}; }

    AxisBox toBox() const { return AxisBox(b[MIN_X], b[MIN_Y], b[MAX_X], b[MAX_Y]); }
    OctagonBox toOctagon() const {
        return OctagonBox(b[MIN_X], b[MIN_Y], b[MAX_X], b[MAX_Y], b[MIN_DIFF], b[MAX_DIFF], b[MIN_SUM], b[MAX_SUM]);
    }

    bool isEmpty() const {
        return b[MAX_X] < b[MIN_X] || b[MAX_Y] < b[MIN_Y] || b[MAX_DIFF] < b[MIN_DIFF] || b[MAX_SUM] < b[MIN_SUM];
    }

    // Closed: bounds that only touch overlap.
    // Without a branch per axis: in a tree walk the outcome is as good as
    // random, and the four tests read the same cache line anyway. Always
    // inlined: the compiler left it out of line in the tree walk once the
    // walk's file had a second caller.
    [[gnu::always_inline]] bool overlaps(const TreeBounds& o) const {
        return (std::max(b[0], o.b[0]) <= std::min(b[2], o.b[2])) &
               (std::max(b[1], o.b[1]) <= std::min(b[3], o.b[3])) &
               (std::max(b[4], o.b[4]) <= std::min(b[5], o.b[5])) &
               (std::max(b[6], o.b[6]) <= std::min(b[7], o.b[7]));
    }
    // Closed: equal bounds contain each other.
    bool contains(const TreeBounds& o) const {
        return b[0] <= o.b[0] && b[1] <= o.b[1] && b[2] >= o.b[2] && b[3] >= o.b[3] && b[4] <= o.b[4] &&
               b[5] >= o.b[5] && b[6] <= o.b[6] && b[7] >= o.b[7];
    }

    // The smallest box (octagon) around both.
    static TreeBounds unite(const TreeBounds& p, const TreeBounds& q, bool octagon) {
        if (!octagon)
            return ofBox(std::min(p.b[0], q.b[0]), std::min(p.b[1], q.b[1]), std::max(p.b[2], q.b[2]),
                         std::max(p.b[3], q.b[3]));
        return {{std::min(p.b[0], q.b[0]), std::min(p.b[1], q.b[1]), std::max(p.b[2], q.b[2]),
                 std::max(p.b[3], q.b[3]), std::min(p.b[4], q.b[4]), std::max(p.b[5], q.b[5]),
                 std::min(p.b[6], q.b[6]), std::max(p.b[7], q.b[7])}};
    }

    // The area (0 when empty); octagon bounds must be tight.
    double area(bool octagon) const { return 0.5 * static_cast<double>(twiceArea(octagon)); }
    // Twice the area, exact: what insertions compare.
    __int128 twiceArea(bool octagon) const {
        if (isEmpty()) return 0;
        const std::int64_t minX = b[MIN_X], minY = b[MIN_Y], maxX = b[MAX_X], maxY = b[MAX_Y];
        const __int128 box = static_cast<__int128>(maxX - minX) * (maxY - minY);
        if (!octagon) return 2 * box;
        // The box less the four triangles that the diagonal bounds cut off
        // its corners: tight bounds cut triangles that do not overlap, and
        // this is the shoelace sum over the eight corners at a fraction of
        // its cost (insertions work out four areas on every level they
        // descend).
        const std::int64_t lowerLeft = b[MIN_SUM] - (minX + minY);
        const std::int64_t lowerRight = (maxX - minY) - b[MAX_DIFF];
        const std::int64_t upperRight = (maxX + maxY) - b[MAX_SUM];
        const std::int64_t upperLeft = b[MIN_DIFF] - (minX - maxY);
        const __int128 twice = 2 * box - static_cast<__int128>(lowerLeft) * lowerLeft -
                               static_cast<__int128>(lowerRight) * lowerRight -
                               static_cast<__int128>(upperRight) * upperRight -
                               static_cast<__int128>(upperLeft) * upperLeft;
        return twice < 0 ? -twice : twice;
    }

    // Sum of the extents: the tie-breaker between equal areas.
    double margin(bool octagon) const {
        if (isEmpty()) return 0.0;
        double m = static_cast<double>(static_cast<std::int64_t>(b[MAX_X]) - b[MIN_X]) +
                   static_cast<double>(static_cast<std::int64_t>(b[MAX_Y]) - b[MIN_Y]);
        if (octagon)
            m += static_cast<double>(static_cast<std::int64_t>(b[MAX_DIFF]) - b[MIN_DIFF]) +
                 static_cast<double>(static_cast<std::int64_t>(b[MAX_SUM]) - b[MIN_SUM]);
        return m;
    }

    friend bool operator==(const TreeBounds&, const TreeBounds&) = default;
};

} // namespace marrowick::geometry
