#include "router/geometry/Ellipse.h"

#include <cmath>

namespace marrowick::geometry {

Ellipse::Ellipse(const RealPoint& centre, double rotation, double radius1, double radius2) : centre_(centre) {
    constexpr double pi = 3.141592653589793;
    if (radius1 < radius2) {
        radius1_ = radius2;
        radius2_ = radius1;
        rotation += 1.5707963267948966;
    } else {
        radius1_ = radius1;
        radius2_ = radius2;
    }
    // Subtracting pi from a huge or infinite angle changes nothing: reduce it
    // first so that the loops end.
    if (!std::isfinite(rotation)) rotation = 0.0;
    if (std::abs(rotation) > 1.0e6) rotation = std::fmod(rotation, pi);
    while (rotation >= pi) rotation -= pi;
    while (rotation < 0) rotation += pi;
    rotation_ = rotation;
}

} // namespace marrowick::geometry
