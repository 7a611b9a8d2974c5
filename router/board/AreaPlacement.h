#pragma once

#include "router/geometry/IntegerPoint.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/Vector.h"

namespace marrowick::board {

// Where an area kept in its own frame (keepouts, component body outlines)
// lies on the board: a side flag, a rotation in degrees kept in [0, 360) and
// a translation. Moving, turning and mirroring the item change only this.
class AreaPlacement {
public:
    AreaPlacement(bool sideChanged, double rotation, geometry::Vector translation);

    bool isSideChanged() const { return sideChanged_; }
    double rotation() const { return rotation_; }
    const geometry::Vector& translation() const { return translation_; }

    // The area on the board: mirrored at the vertical axis for the other side
    // (before the rotation, or after it when mirrorAfterRotation is set),
    // turned exactly by quarter turns or approximately by other angles, then
    // translated.
    geometry::AreaPtr place(const geometry::AreaPtr& relative, bool mirrorAfterRotation) const;
    // Toggles the side; the translation point is mirrored at the vertical
    // line through the pole.
    void changeSide(geometry::IntegerPoint pole);
    // Quarter turns about the pole.
    void rotate(int factor, geometry::IntegerPoint pole);
    // Exact for multiples of 90 degrees, else the translation point is
    // rotated in doubles and rounded.
    void rotateByAngle(double degrees, geometry::IntegerPoint pole);
    void moveBy(geometry::IntegerVector vector);

    // Degrees brought into [0, 360).
    static double normaliseRotation(double degrees);

private:
    bool sideChanged_;
    double rotation_;
    geometry::Vector translation_;
};

} // namespace marrowick::board
