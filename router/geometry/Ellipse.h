#pragma once

#include "router/geometry/RealPoint.h"

namespace marrowick::geometry {

// A drawing-only ellipse: the interactive routing builds them and the board
// drawing fills them. The first radius is the larger one; the rotation is the
// angle of its axis in [0, pi).
class Ellipse {
public:
    Ellipse(const RealPoint& centre, double rotation, double radius1, double radius2);

    const RealPoint& centre() const { return centre_; }
    double rotation() const { return rotation_; }
    double radius1() const { return radius1_; }
    double radius2() const { return radius2_; }

private:
    RealPoint centre_;
    double rotation_;
    double radius1_;
    double radius2_;
};

} // namespace marrowick::geometry
