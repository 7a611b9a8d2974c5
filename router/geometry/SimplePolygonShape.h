#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OnceFlag.h"
#include "router/geometry/Point.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/RealPoint.h"

#include <optional>
#include <span>
#include <vector>

namespace marrowick::geometry {

class Polygon;
class Random;

// A simple, possibly non-convex polygon given by its corners: board outlines,
// keepouts and copper areas. The corners run counter-clockwise from the
// lowest (then leftmost) one. Most questions are answered through the convex
// pieces, split once on first use from a generator seeded with the same
// constant every time, so a polygon always gives the same pieces.
//
// Immutable; the pieces are published once (thread-safe), bounds and floating
// corners are computed at construction. Create it through the factories
// (operations that return the polygon itself then share it).
class SimplePolygonShape final : public PolygonalShape {
public:
    using PolygonalShape::containsInside;

    // Seed of the split generator, the same before every split.
    static constexpr std::uint64_t SPLIT_SEED = 99;

    // From a normalised polygon: made counter-clockwise, a repeated closing
    // corner and collinear corners at the wrap-around dropped, and started at
    // the lowest, then leftmost corner.
    explicit SimplePolygonShape(const Polygon& polygon);
    static SimplePolygonShapePtr create(const Polygon& polygon);
    static SimplePolygonShapePtr fromPolygon(std::span<const IntegerPoint> points);
    static SimplePolygonShapePtr fromPolygon(std::span<const Point> points);

    SimplePolygonShape(const SimplePolygonShape&) = delete;
    SimplePolygonShape& operator=(const SimplePolygonShape&) = delete;

    // The corners as stored.
    const std::vector<Point>& cornerPoints() const { return corners_; }
    // The corners on the grid (exact corners rounded).
    const std::vector<IntegerPoint>& integerCorners() const { return gridCorners_; }
    int cornerCount() const { return static_cast<int>(corners_.size()); }

    // The convex hull as a simple polygon (this polygon when it is convex).
    SimplePolygonShapePtr hullPolygon() const;
    // Simple polygons are not offset: 0 gives this polygon, any other
    // distance a warning and null.
    SimplePolygonShapePtr enlarge(double distance) const;
    bool isConvex() const;
    // The polygon as one convex shape; none when it is not convex.
    std::optional<ConvexPolygonShapePtr> convexForm() const;
    // The corner turns right (next corner strictly right of previous -> corner).
    bool isReflexCorner(int i) const;

    // The convex pieces (same as convexPieces). Never empty for a polygon
    // with area: a split that fails falls back to a triangulation.
    std::vector<ConvexPolygonShapePtr> splitToConvex() const { return convexPieces(); }
    // The cached pieces without a copy.
    const std::vector<ConvexPolygonShapePtr>& pieces() const;
    // The split by cuts from reflex corners, drawing the start corner of
    // every step from `random`: pieces in order (the cut's first side
    // first); empty when a cut finds no edge or the split makes no progress.
    std::optional<std::vector<SimplePolygonShapePtr>> splitAtReflexCorner(Random& random) const;

    // Typed forms of the transformations.
    SimplePolygonShapePtr mirroredAtXAxis(const IntegerPoint& pole) const;
    SimplePolygonShapePtr mirroredAtYAxis(const IntegerPoint& pole) const;
    SimplePolygonShapePtr rotatedApprox(double angle, const RealPoint& pole) const;
    SimplePolygonShapePtr translatedBy(const Vector& v) const;
    SimplePolygonShapePtr turned90Degree(int n, const IntegerPoint& pole) const;

    // PolygonalShape
    Line borderLine(int i) const override;
    int borderLineCount() const override { return cornerCount(); }
    Point corner(int i) const override;
    bool isProperCorner(int i) const override { return true; }
    RealPoint floatCorner(int i) const override;
    std::vector<Point> corners() const override { return corners_; }

    // Area
    AxisBox boundingBox() const override { return boundingBox_; }
    OctagonBox boundingOctagon() const override { return boundingOctagon_; }
    bool containsInside(const RealPoint& q) const override;
    bool contains(const Point& p) const override { return !isOutside(p); }
    int dimension() const override;
    bool isBounded() const override { return true; }
    bool isEmpty() const override { return corners_.empty(); }
    AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const override { return mirroredAtXAxis(pole); }
    AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const override { return mirroredAtYAxis(pole); }
    std::optional<RealPoint> nearestPoint(const RealPoint& q) const override;
    AreaPtr rotateApprox(double angle, const RealPoint& pole) const override { return rotatedApprox(angle, pole); }
    std::vector<ConvexPolygonShapePtr> convexPieces() const override { return pieces(); }
    AreaPtr translateBy(const Vector& v) const override { return translatedBy(v); }
    AreaPtr turn90Degree(int n, const IntegerPoint& pole) const override { return turned90Degree(n, pole); }

    // Shape
    double area() const override;
    // Not supported: a warning and 0.
    double borderDistance(const RealPoint& q) const override;
    FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const override;
    ConvexPolygonShapePtr convexHull() const override;
    bool containsInside(const Point& p) const override { return !isOutside(p); }
    // Always false: the border counts as inside.
    bool isOnBorder(const Point& p) const override { return false; }
    // Not supported: a warning and 0.
    double distance(const RealPoint& q) const override;
    ShapePtr enlargeOctilinear(double distance) const override { return enlarge(distance); }
    bool overlapsCircle(const Circle& circle) const override;
    bool overlapsBox(const AxisBox& box) const override;
    bool overlapsOctagon(const OctagonBox& octagon) const override;
    // The other shape decides through its second dispatch; two simple
    // polygons compare piece against piece.
    bool overlaps(const Shape& other) const override;
    bool overlapsLineBounded(const LineBoundedShape& shape) const override;
    bool isOutside(const Point& p) const override;

protected:
    PolygonalShapePtr sharedPolygonal() const override { return self(); }

private:
    struct Canonical {};
    // Corners already counter-clockwise and in canonical order.
    SimplePolygonShape(Canonical, std::vector<Point> corners);

    // This polygon as a shared pointer (an equal copy when it is not held by one).
    SimplePolygonShapePtr self() const;
    static std::vector<Point> canonicalCorners(const Polygon& polygon);
    // The cut split; adds to areaChange twice the area that rounding the
    // cut ends to the grid added to the pieces.
    std::optional<std::vector<SimplePolygonShapePtr>> split(Random& random, __int128& areaChange) const;
    void computeDerived();
    template <class F>
    std::vector<Point> mappedCorners(F&& f) const;
    // The index clamped into the corners with a warning; -1 without corners.
    int clampIndex(int i, const char* operation) const;
    std::vector<ConvexPolygonShapePtr> computePieces() const;
    // Ear-clipping triangulation: the fallback when the cut split fails.
    std::vector<ConvexPolygonShapePtr> triangulate() const;
    // Twice the signed area of the corners, exact.
    __int128 doubleArea() const;

    std::vector<Point> corners_;
    std::vector<IntegerPoint> gridCorners_;
    std::vector<RealPoint> floatCorners_;
    AxisBox boundingBox_;
    OctagonBox boundingOctagon_;

    mutable OnceFlag piecesOnce_;
    mutable std::vector<ConvexPolygonShapePtr> pieces_;
};

} // namespace marrowick::geometry
