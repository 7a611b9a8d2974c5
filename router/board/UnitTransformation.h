#pragma once

#include "router/board/LengthUnit.h"
#include "router/board/UserUnitShape.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>

namespace marrowick::geometry {
class Circle;
class AxisBox;
class PolygonalShape;
class Shape;
} // namespace marrowick::geometry

namespace marrowick::board {

// Converts lengths, points and shapes between a board's integer units and
// the user's unit: a scale (boardUnitFactor / userUnitFactor) and a unit
// conversion. Immutable; the controller replaces the whole object when the
// user's unit changes. The board's own is (1.0, unit, 1.0 / resolution,
// unit): a board value v reads as v / resolution in the design's unit.
class UnitTransformation {
public:
    UnitTransformation(double userUnitFactor, LengthUnit userUnit, double boardUnitFactor, LengthUnit boardUnit);

    double userUnitFactor() const { return userUnitFactor_; }
    LengthUnit userUnit() const { return userUnit_; }
    double boardUnitFactor() const { return boardUnitFactor_; }
    LengthUnit boardUnit() const { return boardUnit_; }
    double scale() const { return scale_; }

    double boardToUser(double value) const;
    UserUnitCircle circleToUser(const geometry::Circle& circle, const Locale& locale) const;
    geometry::RealPoint pointToUser(const geometry::RealPoint& point) const;
    UserUnitBox boxToUser(const geometry::AxisBox& box, const Locale& locale) const;
    UserUnitPolygon polygonToUser(const geometry::PolygonalShape& polygon, const Locale& locale) const;
    // A circle, a box (tested before other polygonal shapes) or a polygon;
    // any other shape, or none, prints a warning and gives null.
    std::unique_ptr<UserUnitShape> shapeToUser(const geometry::Shape* shape, const Locale& locale) const;
    double userToBoard(double value) const;
    geometry::RealPoint pointToBoard(const geometry::RealPoint& point) const;

private:
    double userUnitFactor_;
    LengthUnit userUnit_;
    double boardUnitFactor_;
    LengthUnit boardUnit_;
    double scale_;
};

} // namespace marrowick::board
