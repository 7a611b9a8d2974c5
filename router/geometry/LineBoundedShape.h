#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Line.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OnceFlag.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <span>
#include <vector>

namespace marrowick::geometry {

// The general convex shape: the intersection of the left half-planes of a
// list of directed integer lines. Shapes made by fromBorderLines,
// intersection and shrinking are normalised: the lines are sorted by angle
// (counter-clockwise around the shape) and none is redundant; the empty
// region is EMPTY. Fewer than three lines, or consecutive lines that do not
// turn strictly left, make a legal unbounded region (half-plane, strip, wedge).
//
// Corners, floating corners and bounds are computed once, on first use.
class LineBoundedShape final : public ConvexPolygonShape {
public:
    using ConvexPolygonShape::containsInside;
    using ConvexPolygonShape::contains;

    // The shape without border lines.
    static const LineBoundedShapePtr EMPTY;

    // Stores the lines as given: no sorting, no normalisation.
    explicit LineBoundedShape(std::vector<Line> lines);
    // The same lines; the derived data is computed again when asked for.
    LineBoundedShape(const LineBoundedShape& other);
    LineBoundedShape& operator=(const LineBoundedShape&) = delete;
    // EMPTY for no lines; else the lines sorted by angle and normalised.
    static LineBoundedShapePtr fromBorderLines(std::vector<Line> lines);
    // Normalises lines already sorted by angle; returns `same` (when given)
    // if no line was dropped.
    static LineBoundedShapePtr normalized(std::vector<Line> sortedLines, LineBoundedShapePtr same = nullptr);
    // The common region of two shapes whose border lines are sorted by the
    // line order (every normalised shape, box and octagon); the lines of
    // first come first on equal directions.
    static LineBoundedShapePtr intersectionOf(const ConvexPolygonShape& first, const ConvexPolygonShape& second);
    // Sorts lines by the line order (stable).
    static void sortLines(std::vector<Line>& lines);

    const std::vector<Line>& borderLines() const { return lines_; }
    // The common region of both; no corner is computed.
    LineBoundedShapePtr intersectionWith(const LineBoundedShape& other) const;
    // The octagon read from the border lines of an octilinear shape.
    OctagonBox toOctagon() const;
    // Pieces of shape outside this shape (this one cuts).
    std::vector<ConvexPolygonShapePtr> cutoutPieces(const LineBoundedShape& shape) const;

    // PolygonalShape
    Line borderLine(int i) const override;
    int borderLineCount() const override { return static_cast<int>(lines_.size()); }
    Point corner(int i) const override;
    RealPoint floatCorner(int i) const override;
    bool isProperCorner(int i) const override;

    // Area
    AxisBox boundingBox() const override;
    OctagonBox boundingOctagon() const override;
    int dimension() const override;
    bool isBounded() const override;
    bool isEmpty() const override { return lines_.empty(); }
    AreaPtr translateBy(const Vector& v) const override;

    // Shape
    FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const override;
    ShapePtr enlargeOctilinear(double distance) const override;
    bool overlapsBox(const AxisBox& box) const override;
    bool overlapsOctagon(const OctagonBox& octagon) const override;
    bool overlaps(const Shape& other) const override;
    bool overlapsLineBounded(const LineBoundedShape& shape) const override;
    double area() const override;

    // ConvexOutline
    double maxExtent() const override;
    double minExtent() const override;
    ConvexOutlinePtr enlarge(double distance) const override;

    // ConvexPolygonShape
    int borderLineIndex(const Line& line) const override;
    std::vector<ConvexPolygonShapePtr> cutout(const ConvexPolygonShape& cutter) const override;
    std::vector<ConvexPolygonShapePtr> cutoutBox(const AxisBox& shape) const override;
    std::vector<ConvexPolygonShapePtr> cutoutOctagon(const OctagonBox& shape) const override;
    std::vector<ConvexPolygonShapePtr> cutoutLineBounded(const LineBoundedShape& shape) const override;
    ConvexPolygonShapePtr intersection(const ConvexPolygonShape& other) const override;
    ConvexPolygonShapePtr intersectionWithBox(const AxisBox& box) const override;
    ConvexPolygonShapePtr intersectionWithOctagon(const OctagonBox& octagon) const override;
    ConvexPolygonShapePtr intersectionWithLineBounded(const LineBoundedShape& shape) const override;
    ConvexPolygonShapePtr simplify() const override;
    LineBoundedShapePtr toLineBoundedShape() const override;
    ConvexPolygonShapePtr sharedConvex() const override;


private:
    int clampIndex(int i) const;
    void computeCorners() const;
    void computeFloatCorners() const;
    void computeBounds() const;
    // The sum of the two largest (smallest) distances of the centre of
    // gravity from the border lines.
    double extent(bool largest) const;

    std::vector<Line> lines_;
    mutable OnceFlag cornersOnce_;
    mutable OnceFlag floatCornersOnce_;
    mutable OnceFlag boundsOnce_;
    mutable std::vector<Point> corners_;
    mutable std::vector<RealPoint> floatCorners_;
    mutable AxisBox boundingBox_;
    mutable OctagonBox boundingOctagon_;
};

inline const LineBoundedShapePtr LineBoundedShape::EMPTY =
    std::make_shared<const LineBoundedShape>(std::vector<Line>{});

} // namespace marrowick::geometry
