/*
 * Finds the border line of a convex region at which a walk around it should begin, from a point, a
 * trace piece or a whole polyline. Border line i runs from corner i to the next corner, and the
 * last one closes the ring, so indices wrap around modulo the line count. nearestToPolyline looks
 * for a real crossing first and falls back on the distance search of atPoint. Where nothing fits,
 * the result is NONE and a diagnostic line is written.
 */
#include "router/board/BorderPosition.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/RealLine.h"

#include <limits>

namespace marrowick::board {

namespace {

geometry::RealLine borderSegment(const geometry::ConvexPolygonShape& shape, int i) {
    return {shape.floatCorner(i), shape.floatCorner(shape.nextIndex(i))};
}

} // namespace

BorderPosition BorderPosition::atPoint(const geometry::ConvexPolygonShape& shape, const geometry::RealPoint& point) {
    const int n = shape.borderLineCount();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    // Each corner once: the shapes compute their corners on every call.
    const geometry::RealPoint first = n > 0 ? shape.floatCorner(0) : geometry::RealPoint();
    geometry::RealPoint from = first;
    for (int i = 0; i < n; ++i) {
        const geometry::RealPoint to = i + 1 < n ? shape.floatCorner(i + 1) : first;
        const double d = geometry::RealLine(from, to).segmentDistance(point);
        from = to;
        // The strict comparison keeps the lower index when two border lines are equally near, as
        // at a shared corner.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0) {
        geometry::Diagnostics::line("push: no border line near the point " + point.toString());
        return NONE;
    }
    // The point is handed back as given, not projected onto the border line.
    return {best, point};
}

BorderPosition BorderPosition::onSegment(const geometry::LinePiece& piece, const geometry::ConvexPolygonShape& shape,
                                         bool sideFlag) {
    const int n = shape.borderLineCount();
    if (n > 0) {
        const geometry::RealPoint a = piece.floatStartPoint();
        const geometry::RealPoint b = piece.floatEndPoint();
        const geometry::Line& carrier = piece.carrierLine();
        geometry::LineSide previous = carrier.sideOf(shape.floatCorner(0));
        for (int i = 1; i <= n; ++i) {
            const geometry::LineSide side = carrier.sideOf(shape.floatCorner(i % n));
            // A change of side between corners i - 1 and i means that the carrier meets border
            // line i - 1. A corner lying on the carrier counts as a change too.
            if (side != previous) {
                const int k = i - 1;
                const geometry::RealPoint crossing = carrier.intersectionApprox(shape.borderLine(k));
                if (crossing.distanceSquare(a) < crossing.distanceSquare(b)) {
                    // Adding n before subtracting keeps the index from going negative. With n = 8
                    // and k = 0 the result is 2 or 6; with k = 7 it is 1 or 5.
                    const int index = sideFlag ? (k + 2) % n : (k + n - 2) % n;
                    const geometry::RealLine border = borderSegment(shape, index);
                    return {index, border.a.midpoint(border.b)};
                }
            }
            previous = side;
        }
    }
    geometry::Diagnostics::line("push: the trace piece does not enter the push region");
    return NONE;
}

BorderPosition BorderPosition::nearestToPolyline(const geometry::LineChain& polyline, int lineIndex,
                                                 const geometry::ConvexPolygonShape& region) {
    // The first and last lines only bound the end corners, so the pieces run from 1 to lineCount -
    // 2 and a larger lineIndex is cut back.
    const int last = std::min(lineIndex, polyline.lineCount() - 2);
    for (int i = last; i >= 1; --i) {
        const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(polyline, i);
        if (!piece) continue;
        const auto crossed = piece->borderIntersections(region);
        if (crossed.empty()) continue;
        // Walking backwards, the crossing nearer the piece's end comes first.
        const int border = crossed[crossed.size() - 1];
        return {border, piece->carrierLine().intersectionApprox(region.borderLine(border))};
    }
    // An empty polyline has no first corner to measure from, so the region's centre stands in for
    // it.
    if (polyline.isEmpty()) return atPoint(region, region.centreOfGravity());
    return atPoint(region, polyline.floatCorner(0));
}

} // namespace marrowick::board
