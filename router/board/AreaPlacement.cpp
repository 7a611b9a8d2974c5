/*
 * Computes where an area kept in its own frame lies on the board. Changes to the placement alter
 * only a side flag, an angle and a translation, and place() applies these to the relative area on
 * demand. The translation is treated as the board position of the frame's origin, so mirroring or
 * turning about a pole moves that point.
 */
#include "router/board/AreaPlacement.h"

#include "router/board/Component.h"
#include "router/geometry/Area.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <cmath>
#include <numbers>

namespace marrowick::board {

using geometry::IntegerPoint;
using geometry::Point;
using geometry::Vector;

namespace {

const IntegerPoint ORIGIN(0, 0);

// The remainder is zero for negative multiples too, so -90 counts as a quarter turn and 45 does
// not.
bool isQuarterTurn(double degrees) { return std::fmod(degrees, 90.0) == 0.0; }

} // namespace

AreaPlacement::AreaPlacement(bool sideChanged, double rotation, Vector translation)
    : sideChanged_(sideChanged), rotation_(normaliseRotation(rotation)), translation_(std::move(translation)) {}

double AreaPlacement::normaliseRotation(double degrees) { return Component::normaliseRotation(degrees); }

geometry::AreaPtr AreaPlacement::place(const geometry::AreaPtr& relative, bool mirrorAfterRotation) const {
    if (!relative) return nullptr;
    geometry::AreaPtr area = relative;
    if (sideChanged_ && !mirrorAfterRotation) area = area->mirrorAtYAxis(ORIGIN);
    if (rotation_ != 0.0) {
        // The stored angle lies in [0, 360) and is not zero here, so the factor is 1, 2 or 3; 270
        // degrees gives 3.
        if (isQuarterTurn(rotation_))
            area = area->turn90Degree(static_cast<int>(rotation_ / 90.0), ORIGIN);
        else
            area = area->rotateApprox(rotation_ * std::numbers::pi / 180.0, geometry::RealPoint(0.0, 0.0));
    }
    if (sideChanged_ && mirrorAfterRotation) area = area->mirrorAtYAxis(ORIGIN);
    if (!translation_.isZero()) area = area->translateBy(translation_);
    return area;
}

void AreaPlacement::changeSide(IntegerPoint pole) {
    sideChanged_ = !sideChanged_;
    // With translation (30, 10) and a pole at x = 100, the origin's image moves to (170, 10).
    translation_ = Point::ZERO.translateBy(translation_).mirrorAtYAxis(Point(pole)).difference(Point::ZERO);
}

void AreaPlacement::rotate(int factor, IntegerPoint pole) {
    rotation_ = normaliseRotation(rotation_ + 90.0 * factor);
    translation_ = Point::ZERO.translateBy(translation_).turn90Degree(factor, Point(pole)).difference(Point::ZERO);
}

void AreaPlacement::rotateByAngle(double degrees, IntegerPoint pole) {
    if (isQuarterTurn(degrees)) {
        // The remainder by 4 drops full turns before the cast to int: 450 degrees is 5 quarter
        // turns and becomes 1.
        rotate(static_cast<int>(std::fmod(degrees / 90.0, 4.0)), pole);
        return;
    }
    rotation_ = normaliseRotation(rotation_ + degrees);
    const geometry::RealPoint at =
        translation_.toFloat().rotate(degrees * std::numbers::pi / 180.0, geometry::RealPoint(pole.x, pole.y));
    // The translation goes back to integer coordinates, while the angle keeps its fraction.
    const IntegerPoint rounded = at.round();
    translation_ = Vector(geometry::IntegerVector(rounded.x, rounded.y));
}

void AreaPlacement::moveBy(geometry::IntegerVector vector) { translation_ = translation_.add(Vector(vector)); }

} // namespace marrowick::board
