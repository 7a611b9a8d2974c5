#pragma once

#include "router/geometry/IntegerVector.h"

#include <string>

namespace marrowick::designfile {

// One pin of a package: its name, padstack and place relative to the
// component origin (before the component's rotation and mirroring).
struct PackagePin {
    std::string name;
    int padstackNumber = 0;                 // the pin's padstack in Padstacks
    geometry::IntegerVector relativePosition; // board units
    double rotation = 0.0;                   // the pad's own turn in degrees

    PackagePin() = default;
    PackagePin(std::string name, int padstackNumber, geometry::IntegerVector relativePosition, double rotation)
        : name(std::move(name)), padstackNumber(padstackNumber), relativePosition(relativePosition),
          rotation(rotation) {}
};

} // namespace marrowick::designfile
