// Line piece operations that meet shapes, boxes and line chains.
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/PolygonalShape.h"

#include <cmath>

namespace marrowick::geometry {

std::optional<LinePiece> LinePiece::fromShapeBorder(const PolygonalShape& shape, int i) {
    const int n = shape.borderLineCount();
    if (i < 0 || i >= n) {
        Diagnostics::line("LinePiece.fromShapeBorder: index " + std::to_string(i) + " out of range for " +
                          std::to_string(n) + " border lines");
        return std::nullopt;
    }
    return LinePiece(shape.borderLine((i + n - 1) % n), shape.borderLine(i), shape.borderLine((i + 1) % n));
}

std::optional<LinePiece> LinePiece::fromPolyline(const LineChain& chain, int i) {
    return fromPolyline(chain.lines(), i);
}

std::shared_ptr<const LineChain> LinePiece::toLineChain() const {
    return LineChain::create(std::vector<Line>{start_, carrier_, end_});
}

AxisBox LinePiece::boundingBox() const {
    const RealPoint a = floatStartPoint(), b = floatEndPoint();
    // Rounded outward as the corners' own boxes would be, without building them.
    return AxisBox(IntegerMath::floorSaturating(std::fmin(a.x, b.x)),
                   IntegerMath::floorSaturating(std::fmin(a.y, b.y)),
                   IntegerMath::ceilSaturating(std::fmax(a.x, b.x)),
                   IntegerMath::ceilSaturating(std::fmax(a.y, b.y)));
}

OctagonBox LinePiece::boundingOctagon() const {
    const RealPoint ends[2] = {floatStartPoint(), floatEndPoint()};
    return RealPoint::boundingOctagonOf(ends).normalize();
}

BoundedList<int, 2> LinePiece::borderIntersections(const PolygonalShape& shape) const {
    BoundedList<int, 2> indices;
    const int n = shape.borderLineCount();
    if (n == 0 || !boundingBox().overlaps(shape.boundingBox())) return indices;
    Point crossings[2];
    for (int i = 0; i < n; ++i) {
        const Line cur = shape.borderLine(i);
        const LineSide a = cur.sideOf(startPoint_), b = cur.sideOf(endPoint_);
        // LEFT is outside the border line: a piece outside or on a border line
        // does not cross the border.
        if ((a == LineSide::LEFT && b == LineSide::LEFT) || (a == LineSide::ON_LINE && b != LineSide::RIGHT) ||
            (b == LineSide::ON_LINE && a != LineSide::RIGHT))
            return {};
        if (a == LineSide::RIGHT && b == LineSide::RIGHT) continue;
        const Line prev = shape.borderLine(i == 0 ? n - 1 : i - 1);
        const Line next = shape.borderLine(i == n - 1 ? 0 : i + 1);
        const Point q = carrier_.intersection(cur);
        const LineSide prevSide = prev.sideOf(q), nextSide = next.sideOf(q);
        if (prevSide == LineSide::LEFT || nextSide == LineSide::LEFT) continue; // beyond border segment i
        // A shape grown line by line may keep a line that no longer bounds
        // it: beside such a line, segment i ends at a line further on.
        bool beyond = false;
        for (int j = 0; j < n && !beyond; ++j)
            beyond = j != i && shape.borderLine(j).sideOf(q) == LineSide::LEFT;
        if (beyond) continue;
        // Through a corner: a carrier that only touches the shape there, or
        // runs along a border line, does not cross.
        auto touchesOnly = [&](int before, int after) {
            const LineSide s1 = carrier_.sideOf(shape.corner((before % n + n) % n));
            const LineSide s2 = carrier_.sideOf(shape.corner(after % n));
            return s1 == LineSide::ON_LINE || s2 == LineSide::ON_LINE || s1 == s2;
        };
        if (prevSide == LineSide::ON_LINE && touchesOnly(i - 1, i + 1)) return {};
        if (nextSide == LineSide::ON_LINE && touchesOnly(i, i + 2)) return {};
        bool known = false;
        for (std::size_t k = 0; k < indices.size(); ++k) known = known || crossings[k] == q;
        if (known) continue;
        if (indices.size() == 2) {
            Diagnostics::line("LinePiece.borderIntersections: more than two border crossings");
            continue;
        }
        crossings[indices.size()] = q;
        indices.push_back(i);
    }
    if (indices.size() == 2) {
        const RealPoint s = floatStartPoint();
        if (s.distanceSquare(crossings[1].toFloat()) < s.distanceSquare(crossings[0].toFloat())) {
            BoundedList<int, 2> swapped;
            swapped.push_back(indices[1]);
            swapped.push_back(indices[0]);
            return swapped;
        }
    }
    return indices;
}

LineBoundedShapePtr LinePiece::toConvexShape() const {
    const Line start = endPoint_.sideOf(start_) == LineSide::RIGHT ? start_.opposite() : start_;
    const Line end = startPoint_.sideOf(end_) == LineSide::RIGHT ? end_.opposite() : end_;
    return LineBoundedShape::fromBorderLines({start, carrier_, carrier_.opposite(), end});
}

} // namespace marrowick::geometry
