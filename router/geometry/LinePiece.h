#pragma once

#include "router/geometry/BoundedList.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::geometry {

// A segment described by lines only: it lies on the carrier line and is cut
// off by the start and end lines, so its end points are exact intersections.
// The end points are computed once at construction.
class LinePiece {
public:
    LinePiece(const Line& start, const Line& carrier, const Line& end);
    // Lines i - 1, i and i + 1 of a polyline's lines; none (after a warning)
    // unless 0 < i < n - 1.
    static std::optional<LinePiece> fromPolyline(std::span<const Line> lines, int i);
    static std::optional<LinePiece> fromPolyline(const LineChain& chain, int i);
    // Border lines i - 1, i and i + 1 of a convex shape, cyclically; none
    // (after a warning) unless 0 <= i < n.
    static std::optional<LinePiece> fromShapeBorder(const PolygonalShape& shape, int i);

    const Line& startLine() const { return start_; }
    const Line& carrierLine() const { return carrier_; }
    const Line& endLine() const { return end_; }
    const Point& startPoint() const { return startPoint_; }
    const Point& endPoint() const { return endPoint_; }
    RealPoint floatStartPoint() const;
    RealPoint floatEndPoint() const;

    // The indices of the border lines of a convex shape at which the piece
    // crosses its border, the crossing nearer to the start first.
    BoundedList<int, 2> borderIntersections(const PolygonalShape& shape) const;
    AxisBox boundingBox() const;
    OctagonBox boundingOctagon() const;
    // Ended by the perpendicular through the point at distance d from the start.
    LinePiece cutAtDistance(double d) const;
    // p lies on the carrier between start and end (exact).
    bool contains(IntegerPoint p) const;
    // Warns when p is not an integer point.
    bool contains(const Point& p) const;
    // Lines that cut this carrier where the two pieces meet: none, one (a
    // crossing or touching end) or two (the bounds of a collinear overlap).
    BoundedList<Line, 2> intersection(const LinePiece& other) const;
    bool intersects(const LinePiece& other) const { return !intersection(other).empty(); }
    bool overlapsOther(const LinePiece& other) const { return intersection(other).size() > 1; }
    LinePiece opposite() const;
    // Start point not greater than end point (x, then y).
    LinePiece normalized() const;
    // Integer corner points of an axis-parallel staircase along the piece.
    std::vector<IntegerPoint> orthogonalStaircase(bool side, double step) const;
    // The same with 45-degree and axis-parallel segments.
    std::vector<IntegerPoint> octilinearStaircase(bool side, double step) const;
    // The line chain (start, carrier, end).
    std::shared_ptr<const LineChain> toLineChain() const;
    // A convex shape of zero width covering the piece.
    std::shared_ptr<const LineBoundedShape> toConvexShape() const;

private:
    LinePiece(const Line& start, const Line& carrier, const Line& end, Point startPoint, Point endPoint);
    std::vector<IntegerPoint> staircase(bool side, double step, bool octilinear) const;

    Line start_;
    Line carrier_;
    Line end_;
    Point startPoint_;
    Point endPoint_;
};

} // namespace marrowick::geometry
