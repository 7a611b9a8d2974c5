// The merge's safety net: where tracing the graph drops outlines (arcs that
// run together within the vertex tolerance classify inconsistently), the
// union is taken again on polygons with the arcs flattened, so no copper is
// lost.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/BoxIndex.h"
#include "designbasics/outlines/CShapeInfo.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
using PolygonPoint = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<PolygonPoint>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;
using Ring = bg::model::ring<PolygonPoint>;

// How far a chord may stray from its arc: the vertex tolerance.
constexpr double kChordError = 2.0;

Ring RingOf(const CShape& shape) {
    Ring ring;
    for (const CLargePoint& p : shape.Flatten(kChordError)) ring.emplace_back(p.x, p.y);
    if (!ring.empty()) ring.push_back(ring.front());
    bg::correct(ring);
    return ring;
}

MultiPolygon RegionOf(const CBoundaryShape& boundary) {
    Polygon outer;
    outer.outer() = RingOf(boundary);
    bg::correct(outer);
    MultiPolygon region{outer};
    for (POSITION pos = boundary.FirstCutoutPosn(); pos;) {
        Polygon hole;
        hole.outer() = RingOf(*boundary.NextCutout(pos));
        bg::correct(hole);
        MultiPolygon rest;
        bg::difference(region, hole, rest);
        region.swap(rest);
    }
    return region;
}

// The union of the regions, pairwise in rounds so that each region takes
// part in a logarithmic number of unions.
MultiPolygon UnionOf(std::vector<MultiPolygon> regions) {
    if (regions.empty()) return {};
    while (regions.size() > 1) {
        std::vector<MultiPolygon> next;
        next.reserve((regions.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < regions.size(); i += 2) {
            MultiPolygon both;
            bg::union_(regions[i], regions[i + 1], both);
            next.push_back(std::move(both));
        }
        if (regions.size() % 2 == 1) next.push_back(std::move(regions.back()));
        regions.swap(next);
    }
    return std::move(regions.front());
}

// The ring on the integer grid, without repeated points.
CShape ShapeOf(const Ring& ring) {
    CShape shape;
    CPoint last;
    bool started = false;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const CPoint p(static_cast<int>(std::lround(ring[i].x())), static_cast<int>(std::lround(ring[i].y())));
        if (!started) {
            shape.Start(p);
            started = true;
        } else if (p != last) {
            shape.LineTo(p);
        }
        last = p;
    }
    shape.SetClosed(true);
    return shape;
}

} // namespace

std::vector<CComplexShape::SignedOutline> CComplexShape::SignedOutlines() const {
    std::vector<SignedOutline> outlines;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos))
        if (b->IsClosed() && !b->IsEmpty())
            outlines.push_back({*b, CShapeInfo::IsPositive(CShapeInfo::GetShapeInfo(b))});
    return outlines;
}

namespace {

// The input outlines in groups whose boxes meet, directly or through
// others: every outline of the merge's result lies within one group.
std::vector<int> GroupsOf(const std::vector<CBox>& boxes) {
    std::vector<int> parent(boxes.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i)
            i = parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        return i;
    };
    std::vector<std::size_t> byLeft(boxes.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
    for (std::size_t k = 0; k < byLeft.size(); ++k) {
        const CBox& a = boxes[byLeft[k]];
        for (std::size_t m = k + 1; m < byLeft.size() && boxes[byLeft[m]].left <= a.right; ++m)
            if (a.Covers(boxes[byLeft[m]]) != 0)
                parent[static_cast<std::size_t>(root(static_cast<int>(byLeft[m])))] = root(static_cast<int>(byLeft[k]));
    }
    std::vector<int> group(boxes.size());
    for (std::size_t i = 0; i < group.size(); ++i) group[i] = root(static_cast<int>(i));
    return group;
}

// The group of the first input outline (in input order) whose box holds a
// point; -1 when none does.
class GroupLocator {
public:
    GroupLocator(const std::vector<CBox>& boxes, const std::vector<int>& groups) : m_boxes(boxes), m_groups(groups) {}

    int At(const CPoint& p) const {
        const std::size_t first = m_boxes.FirstHolding(p);
        return first < m_groups.size() ? m_groups[first] : -1;
    }

private:
    BoxIndex m_boxes;
    const std::vector<int>& m_groups;
};

} // namespace

int CComplexShape::KeepWhatTracingLost(const std::vector<SignedOutline>& input, const std::vector<CPoint>& failedAt,
                                       int traced) {
    std::vector<CBox> boxes;
    boxes.reserve(input.size());
    for (const SignedOutline& outline : input) {
        boxes.push_back(outline.boundary.Box());
        boxes.back().Inflate(4, 4, 4, 4);
    }
    const std::vector<int> groups = GroupsOf(boxes);
    const GroupLocator locate(boxes, groups);
    // Group ids are indices of input outlines; each failing group gets a
    // slot, in ascending id.
    std::vector<int> slotOf(input.size(), -1);
    for (const CPoint& p : failedAt) {
        const int group = locate.At(p);
        if (group >= 0) slotOf[static_cast<std::size_t>(group)] = 0;
    }
    std::vector<int> failing;
    for (std::size_t g = 0; g < slotOf.size(); ++g)
        if (slotOf[g] == 0) failing.push_back(static_cast<int>(g));
    for (std::size_t k = 0; k < failing.size(); ++k) slotOf[static_cast<std::size_t>(failing[k])] = static_cast<int>(k);
    // The inputs and the traced outlines of each failing group, in order.
    std::vector<std::vector<std::size_t>> inputsOf(failing.size());
    for (std::size_t i = 0; i < input.size(); ++i)
        if (const int slot = slotOf[static_cast<std::size_t>(groups[i])]; slot >= 0)
            inputsOf[static_cast<std::size_t>(slot)].push_back(i);
    std::vector<std::vector<POSITION>> tracedOf(failing.size());
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        const int group = locate.At(b->StartPoint());
        if (const int slot = group >= 0 ? slotOf[static_cast<std::size_t>(group)] : -1; slot >= 0)
            tracedOf[static_cast<std::size_t>(slot)].push_back(pos);
    }

    int count = traced;
    for (std::size_t slot = 0; slot < failing.size(); ++slot) {
        std::vector<MultiPolygon> positives, negatives;
        for (const std::size_t i : inputsOf[slot])
            (input[i].positive ? positives : negatives).push_back(RegionOf(input[i].boundary));
        MultiPolygon sum = UnionOf(std::move(positives));
        if (!negatives.empty()) {
            MultiPolygon rest;
            bg::difference(sum, UnionOf(std::move(negatives)), rest);
            sum.swap(rest);
        }
        // The traced outlines of the group (the outlines put in for an
        // earlier group lie within that group's boxes).
        const std::vector<POSITION>& tracedHere = tracedOf[slot];
        double tracedArea = 0;
        for (const POSITION at : tracedHere) tracedArea += ThisBoundary(at)->RegionArea();
        // Within the vertex tolerance along the perimeter the traced
        // outlines are as good as the polygons and keep their arcs.
        const double tolerance = 8.0 * bg::perimeter(sum) + 1.0;
        if (std::fabs(tracedArea - bg::area(sum)) <= tolerance) continue;

        for (const POSITION at : tracedHere) {
            if (std::fabs(ThisBoundary(at)->Area()) > 10.0) --count;
            DeleteBoundary(at);
        }
        for (const Polygon& polygon : sum) {
            CBoundaryShape boundary(ShapeOf(polygon.outer()));
            if (boundary.CountSegments() < 3) continue;
            for (const Ring& hole : polygon.inners()) {
                const CShape cutout = ShapeOf(hole);
                if (cutout.CountSegments() >= 3) boundary.AddCutout(cutout);
            }
            const POSITION at = AddBoundary(boundary);
            if (CShapeInfo::GetInfoWs() >= 0) CShapeInfo::SetPositive(ThisBoundary(at), true);
            if (std::fabs(boundary.Area()) > 10.0) ++count;
        }
    }
    Normalise();
    return count;
}
