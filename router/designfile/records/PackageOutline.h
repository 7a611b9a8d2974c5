#pragma once

#include "router/geometry/ShapeFwd.h"

#include <string>

namespace marrowick::designfile {

// One keepout definition of a package, relative to the component origin.
struct PackageOutline {
    std::string name;
    geometry::AreaPtr area; // board units
    int layer = -1;         // a board layer index; -1 means every signal layer

    PackageOutline() = default;
    PackageOutline(std::string name, geometry::AreaPtr area, int layer)
        : name(std::move(name)), area(std::move(area)), layer(layer) {}
};

} // namespace marrowick::designfile
