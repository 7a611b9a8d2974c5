/*
 * Finds where a horizontal or vertical ray from a polygon corner first meets another edge, and
 * stores the polygon, hit point and edge in the caller's record. The record keeps only the shape's
 * address, so the shape must outlive its use.
 */
#include "router/geometry/CornerClassifier.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/PolygonalShape.h"

#include <cmath>

namespace marrowick::geometry {

CornerClassifier& CornerClassifier::findCut(int i, const PolygonalShape& shape, CornerClassifier& record) {
    const int n = shape.borderLineCount();
    record.polygon = &shape;
    auto cornerAt = [&](int k) { return ((k % n) + n) % n; };
    const RealPoint c = shape.floatCorner(cornerAt(i));
    const RealPoint p = shape.floatCorner(cornerAt(i - 1));
    const RealPoint next = shape.floatCorner(cornerAt(i + 1));
    // With counter-clockwise corners the inside is left of an edge, so an edge running down at the
    // corner opens the ray to the right.
    const bool rayRight = c.y < p.y || next.y < c.y;
    const bool rayLeft = p.y < c.y || c.y < next.y;
    const bool rayUp = p.x < c.x || c.x < next.x;
    const bool rayDown = c.x < p.x || next.x < c.x;

    constexpr double none = 2147483647.0;
    double best = none;
    std::optional<RealPoint> hit;
    int edgeIndex = 0;
    // The two edges that meet at corner i are left out: j runs from i + 2 round to i - 1.
    for (int step = 0; step < n - 2; ++step) {
        int j = cornerAt(i + 2 + step);
        const RealPoint a = shape.floatCorner(cornerAt(j - 1));
        const RealPoint b = shape.floatCorner(j);
        const Line edge = Line::fromPoints(shape.corner(cornerAt(j - 1)), shape.corner(j));
        if (a.y != b.y && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y)) {
            double x = edge.xAt(c.y);
            double d = std::abs(x - c.x);
            if (d < best && ((rayRight && c.x < x && c.y <= b.y) || (rayLeft && x < c.x && b.y <= c.y))) {
                // In the square (0,0), (10,0), (10,10), (0,10) corner 0 first hits edge 2 at
                // (10,0); the upper edge, also 10 away, does not replace it.
                best = d;
                hit = RealPoint(x, c.y);
                edgeIndex = j;
            }
        }
        if (a.x != b.x && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x)) {
            double y = edge.yAt(c.x);
            double d = std::abs(y - c.y);
            if (d < best && ((rayUp && c.y < y && b.x <= c.x) || (rayDown && y < c.y && c.x <= b.x))) {
                best = d;
                hit = RealPoint(c.x, y);
                edgeIndex = j;
            }
        }
    }
    // Without a hit the record holds no point and edge 0, which is also a real index, so test
    // hitPoint.
    if (best == none) Diagnostics::line("geometry: no cut found at a polygon corner");
    record.hitPoint = hit;
    record.edgeIndex = edgeIndex;
    return record;
}

} // namespace marrowick::geometry
