/*
 * Converts between board and user lengths and builds user-unit descriptions of board shapes.
 * Points, circles, boxes and polygons all go through boardToUser, so coordinates and radii share
 * one factor, and shapeToUser picks the conversion by the shape's dynamic type.
 */
#include "router/board/UnitTransformation.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/PolygonalShape.h"

namespace marrowick::board {

// Neither factor may be zero: userUnitFactor divides here, and userToBoard divides by the
// resulting scale.
UnitTransformation::UnitTransformation(double userUnitFactor, LengthUnit userUnit, double boardUnitFactor,
                                       LengthUnit boardUnit)
    : userUnitFactor_(userUnitFactor), userUnit_(userUnit), boardUnitFactor_(boardUnitFactor),
      boardUnit_(boardUnit), scale_(boardUnitFactor / userUnitFactor) {}

// With factors 1.0 and 0.1 and the same unit on both sides, a board value of 250 reads as 25.
double UnitTransformation::boardToUser(double value) const {
    return convertLength(value * scale_, boardUnit_, userUnit_);
}

// Undoes boardToUser, so 25 becomes 250 again at a scale of 0.1. The result is not rounded to the
// board's integer grid.
double UnitTransformation::userToBoard(double value) const {
    return convertLength(value / scale_, userUnit_, boardUnit_);
}

geometry::RealPoint UnitTransformation::pointToUser(const geometry::RealPoint& point) const {
    return {boardToUser(point.x), boardToUser(point.y)};
}

geometry::RealPoint UnitTransformation::pointToBoard(const geometry::RealPoint& point) const {
    return {userToBoard(point.x), userToBoard(point.y)};
}

UserUnitCircle UnitTransformation::circleToUser(const geometry::Circle& circle, const Locale& locale) const {
    const geometry::IntegerPoint centre = circle.centre();
    return UserUnitCircle(pointToUser(geometry::RealPoint(centre.x, centre.y)), boardToUser(circle.radius()), locale);
}

// Converting the two corners separately keeps them lower left and upper right only while the scale
// is positive.
UserUnitBox UnitTransformation::boxToUser(const geometry::AxisBox& box, const Locale& locale) const {
    const geometry::IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    return UserUnitBox(pointToUser(geometry::RealPoint(ll.x, ll.y)), pointToUser(geometry::RealPoint(ur.x, ur.y)),
                       locale);
}

UserUnitPolygon UnitTransformation::polygonToUser(const geometry::PolygonalShape& polygon,
                                                  const Locale& locale) const {
    std::vector<geometry::RealPoint> corners = polygon.floatCorners();
    // Works in place on a local list, which is then moved into the result; the polygon itself
    // stays unchanged.
    for (geometry::RealPoint& corner : corners) corner = pointToUser(corner);
    return UserUnitPolygon(std::move(corners), locale);
}

std::unique_ptr<UserUnitShape> UnitTransformation::shapeToUser(const geometry::Shape* shape,
                                                               const Locale& locale) const {
    // A null shape fails each of these casts and so ends at the warning below, without a test of
    // its own.
    if (const auto* circle = dynamic_cast<const geometry::Circle*>(shape))
        return std::make_unique<UserUnitCircle>(circleToUser(*circle, locale));
    if (const auto* box = dynamic_cast<const geometry::AxisBox*>(shape))
        return std::make_unique<UserUnitBox>(boxToUser(*box, locale));
    if (const auto* polygon = dynamic_cast<const geometry::PolygonalShape*>(shape))
        return std::make_unique<UserUnitPolygon>(polygonToUser(*polygon, locale));
    geometry::Diagnostics::line("Unit transformation: a shape that is neither a circle nor polygonal has no "
                                "description in user units");
    return nullptr;
}

} // namespace marrowick::board
