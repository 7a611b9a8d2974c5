// The merge's safety net: where tracing the graph drops outlines (arcs that
// run together within the vertex tolerance classify inconsistently), the
// union is taken again on polygons with the arcs flattened, so no copper is
// lost.

// The polygon operations run on the coordinates as they are: Boost.Geometry's
// rescaling of every input point to integers, repeated for each union, cost
// more than the unions themselves. Set before any Boost.Geometry header, in
// every source of the library that uses it.
#ifndef BOOST_GEOMETRY_NO_ROBUSTNESS
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#endif

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/BoxIndex.h"
#include "designbasics/outlines/CShapeInfo.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <unordered_map>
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

// A box on the integer grid that holds the ring (one unit wider each way, so
// that rounding never makes two boxes miss that meet).
CBox BoxOf(const Ring& ring) {
    bg::model::box<PolygonPoint> envelope;
    bg::envelope(ring, envelope);
    return CBox(static_cast<int>(std::floor(envelope.min_corner().x())) - 1,
                static_cast<int>(std::floor(envelope.min_corner().y())) - 1,
                static_cast<int>(std::ceil(envelope.max_corner().x())) + 1,
                static_cast<int>(std::ceil(envelope.max_corner().y())) + 1);
}

std::vector<CBox> OuterBoxes(const MultiPolygon& region) {
    std::vector<CBox> boxes;
    boxes.reserve(region.size());
    for (const Polygon& polygon : region) boxes.push_back(BoxOf(polygon.outer()));
    return boxes;
}

// The polygons of one side of a union, sorted by whether the other side can
// reach them. A polygon whose box meets no box of the other side's polygons
// passes unchanged; so does a hole whose box meets none, since nothing of the
// other side lies in it: the hole is taken off before the union and put back
// into the polygon that then holds it. (Boost.Geometry tests every ring that
// no crossing touches against the whole other side, which made large unions
// quadratic.)
struct UnionSide {
    MultiPolygon apart;
    MultiPolygon reached;
    std::vector<Ring> keptHoles;
};

UnionSide SortForUnion(MultiPolygon region, const BoxIndex& other) {
    UnionSide side;
    std::vector<std::size_t> meeting;
    for (Polygon& polygon : region) {
        other.Meeting(BoxOf(polygon.outer()), 0, meeting);
        if (meeting.empty()) {
            side.apart.push_back(std::move(polygon));
            continue;
        }
        Polygon reached;
        reached.outer() = std::move(polygon.outer());
        for (Ring& hole : polygon.inners()) {
            other.Meeting(BoxOf(hole), 0, meeting);
            if (meeting.empty()) side.keptHoles.push_back(std::move(hole));
            else reached.inners().push_back(std::move(hole));
        }
        side.reached.push_back(std::move(reached));
    }
    return side;
}

// Puts each hole back into the polygon of the union that holds it: the
// smallest whose outline holds the hole's first point (a larger one holds
// the holder in a hole of its own). False when none does; the caller then
// unites without sorting.
bool PutBackHoles(MultiPolygon& united, std::vector<Ring>& holes) {
    if (holes.empty()) return true;
    const std::vector<CBox> boxes = OuterBoxes(united);
    const BoxIndex outers(boxes);
    std::vector<std::size_t> candidates;
    for (Ring& hole : holes) {
        const PolygonPoint& p = hole.front();
        const CPoint at(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        outers.Meeting(CBox(at.x, at.y, at.x, at.y), 0, candidates);
        std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t l, std::size_t r) {
            return boxes[l].Width() * boxes[l].Height() < boxes[r].Width() * boxes[r].Height();
        });
        std::size_t holder = united.size();
        if (candidates.size() == 1) holder = candidates.front();
        for (std::size_t k = 0; holder == united.size() && k < candidates.size(); ++k)
            if (bg::covered_by(p, united[candidates[k]].outer())) holder = candidates[k];
        if (holder == united.size()) return false;
        united[holder].inners().push_back(std::move(hole));
    }
    return true;
}

MultiPolygon UnionOfTwo(MultiPolygon a, MultiPolygon b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    UnionSide sideA = SortForUnion(a, BoxIndex(OuterBoxes(b)));
    UnionSide sideB = SortForUnion(b, BoxIndex(OuterBoxes(a)));
    MultiPolygon united;
    bg::union_(sideA.reached, sideB.reached, united);
    if (!PutBackHoles(united, sideA.keptHoles) || !PutBackHoles(united, sideB.keptHoles)) {
        united.clear();
        bg::union_(a, b, united);
        return united;
    }
    for (Polygon& polygon : sideA.apart) united.push_back(std::move(polygon));
    for (Polygon& polygon : sideB.apart) united.push_back(std::move(polygon));
    return united;
}

// The union of the regions, halving the set by the position of the regions'
// boxes (across the wider spread of their centres), so that the two halves
// of each union lie apart and meet only along the cut.
MultiPolygon UnionOf(std::vector<MultiPolygon> regions) {
    struct Placed {
        double x;
        double y;
        std::size_t index;
    };
    std::vector<Placed> placed;
    placed.reserve(regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].empty()) continue;
        bg::model::box<PolygonPoint> envelope;
        bg::envelope(regions[i], envelope);
        placed.push_back({(envelope.min_corner().x() + envelope.max_corner().x()) / 2,
                          (envelope.min_corner().y() + envelope.max_corner().y()) / 2, i});
    }
    auto unite = [&](auto& self, std::size_t begin, std::size_t end) -> MultiPolygon {
        if (end - begin == 1) return std::move(regions[placed[begin].index]);
        double minX = placed[begin].x, maxX = minX, minY = placed[begin].y, maxY = minY;
        for (std::size_t k = begin; k < end; ++k) {
            minX = std::min(minX, placed[k].x);
            maxX = std::max(maxX, placed[k].x);
            minY = std::min(minY, placed[k].y);
            maxY = std::max(maxY, placed[k].y);
        }
        const bool byX = maxX - minX >= maxY - minY;
        const std::size_t middle = begin + (end - begin) / 2;
        // Ties go by input order: the same halves on every run.
        std::nth_element(placed.begin() + static_cast<std::ptrdiff_t>(begin),
                         placed.begin() + static_cast<std::ptrdiff_t>(middle),
                         placed.begin() + static_cast<std::ptrdiff_t>(end), [&](const Placed& l, const Placed& r) {
                             const double lk = byX ? l.x : l.y, rk = byX ? r.x : r.y;
                             return lk != rk ? lk < rk : l.index < r.index;
                         });
        MultiPolygon low = self(self, begin, middle);
        return UnionOfTwo(std::move(low), self(self, middle, end));
    };
    if (placed.empty()) return {};
    return unite(unite, 0, placed.size());
}

// The ring on the integer grid, without repeated points, closed by a line
// (a triangle then counts its three sides: left open, a triangular hole
// counted two and was dropped as too small to be one).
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
    shape.Close();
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

// Area of a ring within the box (Sutherland-Hodgman: right for any simple
// ring against a convex window), and the length of its edges inside the box
// off the box's sides.
struct Clipped {
    double area = 0;
    double perimeter = 0;
};

Clipped ClipToBox(const Ring& ring, const CBox& box) {
    const double l = box.left, b = box.bottom, r = box.right, t = box.top;
    std::vector<PolygonPoint> in(ring.begin(), ring.end());
    if (!in.empty() && bg::equals(in.front(), in.back())) in.pop_back();
    std::vector<PolygonPoint> out;
    // The four sides: which side of the line keeps, and where an edge crosses.
    for (int side = 0; side < 4 && !in.empty(); ++side) {
        auto inside = [&](const PolygonPoint& p) {
            switch (side) {
            case 0: return p.x() >= l;
            case 1: return p.x() <= r;
            case 2: return p.y() >= b;
            default: return p.y() <= t;
            }
        };
        auto cross = [&](const PolygonPoint& p, const PolygonPoint& q) {
            const bool vertical = side < 2;
            const double at = side == 0 ? l : side == 1 ? r : side == 2 ? b : t;
            const double f = vertical ? (at - p.x()) / (q.x() - p.x()) : (at - p.y()) / (q.y() - p.y());
            return vertical ? PolygonPoint(at, p.y() + f * (q.y() - p.y())) : PolygonPoint(p.x() + f * (q.x() - p.x()), at);
        };
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const PolygonPoint& p = in[i];
            const PolygonPoint& q = in[(i + 1) % in.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) out.push_back(cross(p, q));
        }
        in.swap(out);
    }
    Clipped c;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const PolygonPoint& p = in[i];
        const PolygonPoint& q = in[(i + 1) % in.size()];
        c.area += p.x() * q.y() - q.x() * p.y();
        const bool onSide = (p.x() == l && q.x() == l) || (p.x() == r && q.x() == r) || (p.y() == b && q.y() == b) ||
                            (p.y() == t && q.y() == t);
        if (!onSide) c.perimeter += std::hypot(q.x() - p.x(), q.y() - p.y());
    }
    c.area = std::fabs(c.area) / 2;
    return c;
}

Clipped ClipToBox(const MultiPolygon& region, const CBox& box) {
    Clipped total;
    for (const Polygon& polygon : region) {
        const Clipped outer = ClipToBox(polygon.outer(), box);
        total.area += outer.area;
        total.perimeter += outer.perimeter;
        for (const Ring& hole : polygon.inners()) {
            const Clipped h = ClipToBox(hole, box);
            total.area -= h.area;
            total.perimeter += h.perimeter;
        }
    }
    return total;
}

} // namespace

int CComplexShape::KeepWhatTracingLost(const std::vector<SignedOutline>& input, const std::vector<CPoint>& failedAt,
                                       const std::vector<CBox>& failedAround, int traced) {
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

    // The windows round the failed traces of each failing group.
    std::vector<std::vector<CBox>> windowsOf(failing.size());
    for (std::size_t k = 0; k < failedAt.size(); ++k)
        if (const int group = locate.At(failedAt[k]); group >= 0)
            windowsOf[static_cast<std::size_t>(slotOf[static_cast<std::size_t>(group)])].push_back(failedAround[k]);
    // The traced outlines flattened, each once when first asked.
    std::unordered_map<POSITION, MultiPolygon> tracedRegions;
    auto regionOfTraced = [&](POSITION at) -> const MultiPolygon& {
        auto [it, fresh] = tracedRegions.try_emplace(at);
        if (fresh) {
            const CBoundaryShape& b = *ThisBoundary(at);
            Polygon polygon;
            polygon.outer() = RingOf(b);
            for (POSITION k = b.FirstCutoutPosn(); k;) polygon.inners().push_back(RingOf(*b.NextCutout(k)));
            it->second.push_back(std::move(polygon));
        }
        return it->second;
    };
    // Whether the traced outlines agree with the union of the inputs in
    // every window round a failed trace, within the vertex tolerance along
    // the boundaries there: the loop a trace lost ran through its window,
    // so a lost outline or hole shows there as area. (Compared over the
    // whole group instead, a lost hole hid within the tolerance of all the
    // group's boundaries.) The union of the whole group only follows when
    // a window disagrees.
    // The union of the group's positive inputs less its negative ones, of
    // those meeting the window when one is given.
    auto unionOf = [&](std::size_t slot, const CBox* window) {
        std::vector<MultiPolygon> positives, negatives;
        for (const std::size_t i : inputsOf[slot])
            if (!window || boxes[i].Covers(*window) != 0)
                (input[i].positive ? positives : negatives).push_back(RegionOf(input[i].boundary));
        MultiPolygon sum = UnionOf(std::move(positives));
        if (!negatives.empty()) {
            MultiPolygon rest;
            bg::difference(sum, UnionOf(std::move(negatives)), rest);
            sum.swap(rest);
        }
        return sum;
    };
    auto agreesRoundFailures = [&](std::size_t slot) {
        for (const CBox& window : windowsOf[slot]) {
            const Clipped want = ClipToBox(unionOf(slot, &window), window);
            double got = 0;
            for (const POSITION at : tracedOf[slot]) {
                CBox box = ThisBoundary(at)->Box();
                box.Inflate(2, 2, 2, 2);
                if (box.Covers(window) != 0) got += ClipToBox(regionOfTraced(at), window).area;
            }
            if (std::fabs(got - want.area) > 8.0 * want.perimeter + 1.0) return false;
        }
        return true;
    };

    int count = traced;
    for (std::size_t slot = 0; slot < failing.size(); ++slot) {
        if (agreesRoundFailures(slot)) continue;
        const MultiPolygon sum = unionOf(slot, nullptr);
        // The traced outlines of the group (the outlines put in for an
        // earlier group lie within that group's boxes).
        const std::vector<POSITION>& tracedHere = tracedOf[slot];
        ++m_traceReport.groupsRedone;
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
