#pragma once

#include "router/geometry/IntegerPoint.h"

#include <vector>

namespace marrowick::geometry {

// An object that contributes points to a Delaunay triangulation (for the rats
// nest: one connected group of items of a net). Result edges name it as the
// owner of their end points.
class TriangulationInput {
public:
    virtual ~TriangulationInput() = default;
    virtual std::vector<IntegerPoint> points() const = 0;
};

} // namespace marrowick::geometry
