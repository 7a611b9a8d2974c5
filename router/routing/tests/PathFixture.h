/*
 * Builds a small two-layer board with one connection to route, runs a search and a trace over it,
 * and supplies distance and angle checks that work on plain numbers. A test constructs the
 * fixture, adds its walls, takes the parameters and hands them with a search host to
 * searchAndTrace. Walls go onto the board and into a list at once, so that a check can later
 * measure a route against the same boxes the router had to avoid.
 */
#pragma once

#include "router/routing/CellPathSearch.h"
#include "router/routing/PathTracer.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/tests/SearchTestHost.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace marrowick::routing::testing {

// Two signal layers of 100000 square, clearance 200, traces of half width
// 200; net 1's surface pins (pads of half size 500) at (-20000, 0) and
// (20000, 0) on layer 0. With vias, the default class gets a through via of
// half size 400.
struct PathFixture {
    static constexpr int HALF_WIDTH = 200;
    static constexpr int CLEARANCE = 200;
    static constexpr int PAD = 500;

    board::testing::TestBoard b;
    board::ComponentPinPtr left;
    board::ComponentPinPtr right;
    struct Wall {
        geometry::AxisBox box;
        int layer;
    };
    std::vector<Wall> walls;

    // With withVia false no via type is registered here, so a layer change finds nothing to place.
    explicit PathFixture(board::AngleRule rule, bool withVia = false,
                         board::DiagnosticsLevel level = board::DiagnosticsLevel::BASIC)
        : b(board::testing::BoardBuilder().angleRule(rule).layers(2).clearance(CLEARANCE).nets(3).level(level).build()) {
        // Together with the clearance of 200 this puts a trace's centre line at least 400 from a
        // keepout's edge.
        b->rules().defaultNetClass()->setHalfWidthAllLayers(HALF_WIDTH);
        if (withVia) addVia();
        left = b.pin({-20000, 0}, PAD, {1});
        right = b.pin({20000, 0}, PAD, {1});
    }

    // The one shared type object goes into the rule book's list and into a policy, and the default
    // class must then be given that policy to use it.
    void addVia() {
        board::RuleBook& rules = b->rules();
        auto through =
            std::make_shared<board::ViaType>("through", b.padstack(400), 1, false, rules.sharedClearanceTable());
        rules.viaTypes().add(through);
        auto policy = std::make_shared<board::ViaPolicy>("vias");
        policy->append(through);
        rules.appendViaPolicy(policy);
        rules.defaultNetClass()->setViaPolicy(policy);
    }

    board::ItemSet start() const { return {left}; }
    board::ItemSet destination() const { return {right}; }
    // Built anew from the board on each call and returned by value, so a test can change its own
    // copy, as the fanout test does.
    RouteParameters parameters() const { return RouteParameters(b.board(), 1, RouteSettings::forBoard(b.board())); }
    // A keepout across x = -2000 .. 2000 on the layer, between the y bounds.
    void wall(int layer, int y1 = -100000, int y2 = 100000) {
        // A full-width trace must keep its centre line outside x = -2400 .. 2400 beside the wall.
        // The default bounds serve tests that need a layer change; a shorter wall leaves a way
        // round its ends.
        const geometry::AxisBox box(-2000, y1, 2000, y2);
        b.keepout(box, layer);
        walls.push_back({box, layer});
    }
};

// A search from the fixture's left pin to its right pin, traced.
struct TracedPath {
    // Empty when no search could be created or the search found no path; the tracer is then null
    // as well.
    std::optional<SearchHit> hit;
    std::unique_ptr<PathTracer> tracer;
    board::ItemSet ripped;
};

// The corners of traced segments, for failure messages.
inline std::string describe(const std::vector<PathSegment>& segments) {
    std::ostringstream out;
    for (const PathSegment& s : segments) {
        out << "layer " << s.layer << ':';
        for (geometry::IntegerPoint p : s.corners) out << " (" << p.x << ',' << p.y << ')';
        out << '\n';
    }
    return out.str();
}

// Stops at the first step that yields nothing, so a hit with a null tracer means that the trace
// failed and not the search. The search object ends with this call, before the caller resets the
// host's cells.
inline TracedPath searchAndTrace(SearchTestHost& host, const PathFixture& f, const RouteParameters& p,
                                 const board::ItemSet& destination) {
    TracedPath result;
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), destination, host, p);
    if (!search) return result;
    result.hit = search->run();
    if (!result.hit) return result;
    result.tracer = PathTracer::trace(&*result.hit, p, host.tree(), f.b->rules().angleRule(), result.ripped,
                                      f.b->getTestLevel());
    return result;
}

inline TracedPath searchAndTrace(SearchTestHost& host, const PathFixture& f, const RouteParameters& p) {
    return searchAndTrace(host, f, p, f.destination());
}

// ---- independent geometry of the checks (plain doubles, none of the
// router's shapes)

inline bool isOctilinear(geometry::IntegerPoint a, geometry::IntegerPoint b) {
    // Widened before the subtraction, so that two far-apart coordinates can't overflow an int.
    const long long dx = std::llabs(static_cast<long long>(a.x) - b.x);
    const long long dy = std::llabs(static_cast<long long>(a.y) - b.y);
    return dx == 0 || dy == 0 || dx == dy;
}

inline bool isOrthogonal(geometry::IntegerPoint a, geometry::IntegerPoint b) { return a.x == b.x || a.y == b.y; }

// Projects the point onto the line and clamps t to the segment. For (13, 4) against (0, 0)-(10,
// 0), t is 1.3, becomes 1, and the distance to (10, 0) is 5. A segment of no length takes t = 0,
// which gives the distance to its first point.
inline double pointSegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double ux = bx - ax, uy = by - ay;
    const double len2 = ux * ux + uy * uy;
    double t = len2 > 0.0 ? ((px - ax) * ux + (py - ay) * uy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = ax + t * ux - px, dy = ay + t * uy - py;
    return std::sqrt(dx * dx + dy * dy);
}

// True for a proper crossing, where each segment has its ends strictly on both sides of the other.
// Touching and collinear segments give false; segmentBoxDistance still gets 0 for them from its
// point distances.
inline bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    auto cross = [](double ox, double oy, double px, double py, double qx, double qy) {
        return (px - ox) * (qy - oy) - (py - oy) * (qx - ox);
    };
    const double d1 = cross(cx, cy, dx, dy, ax, ay), d2 = cross(cx, cy, dx, dy, bx, by);
    const double d3 = cross(ax, ay, bx, by, cx, cy), d4 = cross(ax, ay, bx, by, dx, dy);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// The distance between the segment a-b and the closed box; 0 when they meet.
inline double segmentBoxDistance(geometry::IntegerPoint a, geometry::IntegerPoint b, const geometry::AxisBox& box) {
    const double x1 = box.lowerLeft().x, y1 = box.lowerLeft().y, x2 = box.upperRight().x, y2 = box.upperRight().y;
    auto inside = [&](double x, double y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    // Needed for a segment wholly inside the box, which crosses none of its sides.
    if (inside(a.x, a.y) || inside(b.x, b.y)) return 0.0;
    const double corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    double best = 1e300;
    // Two segments that don't cross are closest at an end of one of them, so the corners against
    // a-b and both ends against each side are enough.
    for (int i = 0; i < 4; ++i) {
        const double* c = corners[i];
        const double* d = corners[(i + 1) % 4];
        if (segmentsCross(a.x, a.y, b.x, b.y, c[0], c[1], d[0], d[1])) return 0.0;
        best = std::min(best, pointSegmentDistance(c[0], c[1], a.x, a.y, b.x, b.y));
        best = std::min(best, pointSegmentDistance(a.x, a.y, c[0], c[1], d[0], d[1]));
        best = std::min(best, pointSegmentDistance(b.x, b.y, c[0], c[1], d[0], d[1]));
    }
    return best;
}

// The pad's edge counts as inside: with half size 500, an offset of 500 passes and 501 doesn't.
inline bool inPad(geometry::IntegerPoint p, geometry::IntegerPoint centre, int halfSize) {
    return std::llabs(static_cast<long long>(p.x) - centre.x) <= halfSize &&
           std::llabs(static_cast<long long>(p.y) - centre.y) <= halfSize;
}

} // namespace marrowick::routing::testing
