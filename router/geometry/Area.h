#pragma once

#include "router/geometry/GeometryFwd.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace marrowick::geometry {

// A region of the plane: a border shape with holes. Every shape is an area
// without holes. Areas are immutable; operations return new areas, or the
// receiver where nothing changes.
class Area : public std::enable_shared_from_this<Area> {
public:
    virtual ~Area() = default;

    virtual AxisBox boundingBox() const = 0;
    virtual OctagonBox boundingOctagon() const = 0;
    // Strict containment of a floating point.
    virtual bool containsInside(const RealPoint& q) const = 0;
    // Closed containment of an exact point.
    virtual bool contains(const Point& p) const = 0;
    virtual std::vector<RealPoint> floatCorners() const = 0;
    // -1 empty, 0 a point, 1 a segment, 2 a region with area.
    virtual int dimension() const = 0;
    virtual ShapePtr border() const = 0;
    virtual std::vector<ShapePtr> holes() const = 0;
    virtual bool isBounded() const = 0;
    virtual bool isContainedIn(const FixedSlopeShape& region) const = 0;
    virtual bool isEmpty() const = 0;
    virtual AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const = 0;
    virtual AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const = 0;
    // Empty where the area cannot answer (circles).
    virtual std::optional<RealPoint> nearestPoint(const RealPoint& q) const = 0;
    virtual AreaPtr rotateApprox(double angle, const RealPoint& pole) const = 0;
    virtual std::vector<ConvexPolygonShapePtr> convexPieces() const = 0;
    virtual AreaPtr translateBy(const Vector& v) const = 0;
    virtual AreaPtr turn90Degree(int n, const IntegerPoint& pole) const = 0;

protected:
    Area() = default;
    Area(const Area&) = default;
    Area& operator=(const Area&) = default;

    // The receiver as a shared pointer of its own class. Values that live
    // outside a shared pointer (boxes on the stack) hand out a copy.
    template <class T>
    std::shared_ptr<const T> sharedSelf(const T& self) const {
        if (auto owner = weak_from_this().lock()) return std::shared_ptr<const T>(owner, &self);
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_shared<const T>(self);
        } else {
            throw std::logic_error("shape is not held by a shared pointer");
        }
    }
};

} // namespace marrowick::geometry
