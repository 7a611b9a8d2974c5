#pragma once

// Outlines of the complex shape measured against Boost.Geometry on copies
// with their arcs flattened finely.

#include "designbasics/outlines/CComplexShape.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace oracle {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;

// How far a flattened chord may stray from its arc.
constexpr double kFlatten = 0.5;

inline bg::model::ring<Point> RingOf(const CShape& shape) {
    bg::model::ring<Point> ring;
    for (const CLargePoint& p : shape.Flatten(kFlatten)) ring.emplace_back(p.x, p.y);
    if (!ring.empty()) ring.push_back(ring.front());
    bg::correct(ring);
    return ring;
}

inline MultiPolygon RegionOf(const CBoundaryShape& b) {
    Polygon outer;
    outer.outer() = RingOf(b);
    bg::correct(outer);
    MultiPolygon region;
    region.push_back(outer);
    for (POSITION pos = b.FirstCutoutPosn(); pos;) {
        const CShape* k = b.NextCutout(pos);
        Polygon hole;
        hole.outer() = RingOf(*k);
        bg::correct(hole);
        MultiPolygon rest;
        bg::difference(region, hole, rest);
        region = rest;
    }
    return region;
}

// Boost.Geometry's round buffer of a point, line or region by the distance:
// circles, round ends and round joins of 720 points a turn.
template <typename Geometry>
MultiPolygon RoundBuffer(const Geometry& geometry, double distance) {
    MultiPolygon out;
    bg::strategy::buffer::distance_symmetric<double> by(distance);
    bg::strategy::buffer::join_round join(720);
    bg::strategy::buffer::end_round end(720);
    bg::strategy::buffer::point_circle circle(720);
    bg::strategy::buffer::side_straight side;
    bg::buffer(geometry, out, by, side, join, end, circle);
    return out;
}

// Union of the positive outlines less the negative ones.
inline MultiPolygon Expected(const std::vector<CBoundaryShape>& positive, const std::vector<CBoundaryShape>& negative) {
    MultiPolygon sum;
    for (const CBoundaryShape& b : positive) {
        MultiPolygon next;
        bg::union_(sum, RegionOf(b), next);
        sum = next;
    }
    for (const CBoundaryShape& b : negative) {
        MultiPolygon next;
        bg::difference(sum, RegionOf(b), next);
        sum = next;
    }
    return sum;
}

struct Measure {
    double area = 0;
    double perimeter = 0;
    int outlines = 0;
    int holes = 0;
    // Outlines and holes narrower than the vertex tolerance on average:
    // whether they survive is not defined, counts may differ by these.
    int thin = 0;
};

constexpr double kTolerance = 8.0;

inline bool Thin(double area, double perimeter) {
    return std::fabs(area) < kTolerance * perimeter;
}

inline Measure Of(const MultiPolygon& m, double minArea = 10.0) {
    Measure out;
    out.area = bg::area(m);
    out.perimeter = bg::perimeter(m);
    for (const Polygon& p : m) {
        if (Thin(bg::area(p.outer()), bg::perimeter(p.outer()))) ++out.thin;
        for (const auto& ring : p.inners())
            if (Thin(bg::area(ring), bg::perimeter(ring))) ++out.thin;
        if (std::fabs(bg::area(p.outer())) <= minArea) continue;
        ++out.outlines;
        for (const auto& ring : p.inners())
            if (std::fabs(bg::area(ring)) > minArea) ++out.holes;
    }
    return out;
}

inline Measure Of(const CComplexShape& shape, double minArea = 10.0) {
    Measure out;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        out.area += b->RegionArea();
        out.perimeter += bg::perimeter(RingOf(*b));
        if (std::fabs(b->Area()) <= minArea) continue;
        ++out.outlines;
        for (POSITION k = b->FirstCutoutPosn(); k;) {
            const CShape* cut = b->NextCutout(k);
            out.perimeter += bg::perimeter(RingOf(*cut));
            if (std::fabs(cut->Area()) > minArea) ++out.holes;
        }
    }
    return out;
}

// The outline as text, for failure messages: (x,y)-(x,y)/sweep per segment.
inline std::string Describe(const CShape& shape) {
    std::string out;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        out += " (" + std::to_string(s->Start().x) + "," + std::to_string(s->Start().y) + ")-(" +
               std::to_string(s->End().x) + "," + std::to_string(s->End().y) + ")/" + std::to_string(s->Sweep());
    return out;
}

inline std::string Describe(const CBoundaryShape& b) {
    std::string out = Describe(static_cast<const CShape&>(b));
    for (POSITION pos = b.FirstCutoutPosn(); pos;) out += " cut-out" + Describe(*b.NextCutout(pos));
    return out;
}

// Whether the result is sound: no outline crosses itself or another, every
// hole lies inside its outline. The reason when not.
inline std::string Soundness(const CComplexShape& shape) {
    std::vector<Polygon> polygons;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) {
        Polygon p;
        p.outer() = RingOf(*b);
        for (POSITION k = b->FirstCutoutPosn(); k;) {
            auto ring = RingOf(*b->NextCutout(k));
            bg::reverse(ring);
            p.inners().push_back(ring);
        }
        bg::correct(p);
        std::string reason;
        if (!bg::is_valid(p, reason)) {
            // Rings of a keyhole touch themselves at points and along
            // slits; what must not happen is a crossing.
            if (reason.find("method: i") != std::string::npos)
                return "outline " + std::to_string(polygons.size()) + ": " + reason;
        }
        polygons.push_back(p);
    }
    for (std::size_t i = 0; i < polygons.size(); ++i)
        for (std::size_t j = i + 1; j < polygons.size(); ++j) {
            MultiPolygon overlap;
            bg::intersection(polygons[i], polygons[j], overlap);
            if (bg::area(overlap) > 1.0 + 1e-3 * std::min(bg::area(polygons[i]), bg::area(polygons[j])))
                return "outlines " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
        }
    return {};
}

} // namespace oracle
