#pragma once

#include "router/geometry/ConvexOutline.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/PolygonalShape.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace marrowick::geometry {

// A convex shape bounded by integer lines. LineBoundedShape is the general
// form; AxisBox and OctagonBox are the cheap special forms. In the view of
// Line::sideOf a point inside is RIGHT of every border line.
//
// Binary operations (intersection, cut-out) dispatch on both operands: the
// generic entry calls, on the argument, the form for the receiver's class.
class ConvexPolygonShape : public PolygonalShape, public ConvexOutline {
public:
    using Shape::containsInside;
    using Area::contains;

    const ConvexPolygonShape* asConvexPolygonShape() const override { return this; }

    // A copy of the lines, sorted by the line order and normalised.
    static ConvexPolygonShapePtr fromBorderLines(std::vector<Line> lines);
    static ConvexPolygonShapePtr fromBorderLinesSimplified(std::vector<Line> lines);
    // The shape with the given corners (counter-clockwise), simplified.
    static ConvexPolygonShapePtr fromCorners(const std::vector<Point>& corners);
    static ConvexPolygonShapePtr fromPoint(const IntegerPoint& p);
    static ConvexPolygonShapePtr octagonOfBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    static ConvexPolygonShapePtr fromOctagonBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                                                   std::int32_t maxY, std::int32_t minDiff, std::int32_t maxDiff,
                                                   std::int32_t minSum, std::int32_t maxSum);

    // q lies inside by more than tolerance; false without border lines.
    bool containsInside(const RealPoint& q, double tolerance) const;
    // Closed: no corner of other lies outside this shape.
    bool contains(const ConvexPolygonShape& other) const;
    // Every floating corner of other lies strictly inside.
    bool containsInterior(const ConvexPolygonShape& other) const;
    // A border line through p while p is outside none; -1 otherwise.
    virtual int borderLineIndexOf(const Point& p) const;
    // Index of the first border line that is the same line as l; -1 when none.
    virtual int borderLineIndex(const Line& line) const;

    // Convex pieces that together cover this shape outside cutter.
    virtual std::vector<ConvexPolygonShapePtr> cutout(const ConvexPolygonShape& cutter) const = 0;
    // Second-dispatch targets: the receiver cuts the argument.
    virtual std::vector<ConvexPolygonShapePtr> cutoutBox(const AxisBox& shape) const = 0;
    virtual std::vector<ConvexPolygonShapePtr> cutoutOctagon(const OctagonBox& shape) const = 0;
    virtual std::vector<ConvexPolygonShapePtr> cutoutLineBounded(const LineBoundedShape& shape) const = 0;

    std::optional<RealLine> halfwayDiagonal() const;
    // -1.0 when a corner lies strictly inside the line's half-plane, else the
    // smallest signed distance of the corners from it.
    double distanceOutsideLine(const Line& line) const;
    // The bounding box cut into sections of at most maxSize, each
    // intersected with the shape; sections without area are left out.
    virtual std::vector<ConvexPolygonShapePtr> divideIntoSections(double maxSize) const;
    int nearestCornerIndex(const RealPoint& p) const;
    // The pairs (chain line, border line) where a segment of the chain
    // crosses the border, in chain order, without repeating a pair.
    std::vector<std::array<int, 2>> borderCrossings(const LineChain& chain) const;
    // The border line first met by the ray from p along d; -1 when none.
    int borderLineInDirection(const IntegerPoint& p, const Direction& d) const;

    // The common region.
    virtual ConvexPolygonShapePtr intersection(const ConvexPolygonShape& other) const = 0;
    virtual ConvexPolygonShapePtr intersectionWithBox(const AxisBox& box) const = 0;
    virtual ConvexPolygonShapePtr intersectionWithOctagon(const OctagonBox& octagon) const = 0;
    virtual ConvexPolygonShapePtr intersectionWithLineBounded(const LineBoundedShape& shape) const = 0;
    ConvexPolygonShapePtr intersectionSimplified(const ConvexPolygonShape& other) const;

    virtual bool isOrthogonal() const;
    virtual bool isOctilinear() const;
    double lengthApprox() const;
    IntegerPoint nearestIntegerBorderPoint(const IntegerPoint& p) const;
    IntegerPoint nearestIntegerPoint(const IntegerPoint& p) const;
    std::optional<RealPoint> nearestBorderPoint(const RealPoint& q) const;
    // The nearest point of each border segment; the count nearest of them.
    std::vector<RealPoint> nearestBorderPoints(int count, const RealPoint& q) const;
    // ON_LINE when corners lie strictly on both sides of the line; else LEFT
    // when some corner lies strictly left of it; else RIGHT.
    LineSide sideOfLine(const Line& line) const;
    // Line view of q against the whole shape with a tolerance.
    LineSide sideOfPoint(const RealPoint& q, double tolerance) const;
    // The same region in its simplest class: EMPTY, a box, an octagon or
    // the shape itself.
    virtual ConvexPolygonShapePtr simplify() const;
    virtual LineBoundedShapePtr toLineBoundedShape() const = 0;
    // The receiver as a shared pointer (a copy for a value outside one).
    virtual ConvexPolygonShapePtr sharedConvex() const = 0;
    // enlarge as the convex polygon that it is for every polygon shape.
    ConvexPolygonShapePtr enlargeConvex(double distance) const;

    // Area
    bool contains(const Point& p) const override;
    bool containsInside(const RealPoint& q) const override;
    std::optional<RealPoint> nearestPoint(const RealPoint& q) const override;
    std::vector<ConvexPolygonShapePtr> convexPieces() const override;
    AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const override;
    AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const override;
    AreaPtr rotateApprox(double angle, const RealPoint& pole) const override;
    AreaPtr turn90Degree(int n, const IntegerPoint& pole) const override;

    // Shape
    double area() const override;
    double borderDistance(const RealPoint& q) const override;
    ConvexPolygonShapePtr convexHull() const override;
    bool containsInside(const Point& p) const override;
    bool isOnBorder(const Point& p) const override;
    std::optional<std::vector<std::shared_ptr<const LineChain>>> piecesOutside(const LineChain& chain) const override;
    double distance(const RealPoint& q) const override;
    bool overlapsCircle(const Circle& circle) const override;
    bool overlapsLineBounded(const LineBoundedShape& shape) const override;
    bool isOutside(const Point& p) const override;

    // ConvexOutline
    double maxExtent() const override;
    double minExtent() const override;
    ConvexOutlinePtr shrinkKeepingCentre(double distance) const override;
    std::string toString() const override;

protected:
    ConvexPolygonShape() = default;
    ConvexPolygonShape(const ConvexPolygonShape&) = default;
    ConvexPolygonShape& operator=(const ConvexPolygonShape&) = default;

    PolygonalShapePtr sharedPolygonal() const override;
    // Line-bounded form of the border lines, simplified (mirror, turn).
    static ConvexPolygonShapePtr rebuild(std::vector<Line> lines);
    // Every border line transformed, rebuilt as by rebuild.
    template <typename Transform>
    ConvexPolygonShapePtr rebuildTransformed(Transform transform) const;
};

// The outline as a convex polygon; null for a circle.
ConvexPolygonShapePtr asConvexPolygon(const ConvexOutlinePtr& outline);

} // namespace marrowick::geometry
