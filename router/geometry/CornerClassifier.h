#pragma once

#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <optional>

namespace marrowick::geometry {

// What the split of a simple polygon into convex pieces learns about one
// corner: the nearest polygon edge hit by an axis-parallel ray from the
// corner, which gives the cut that removes the corner's concavity.
struct CornerClassifier {
    // Index j of the corner that ends the edge hit (the edge runs from corner
    // j - 1 to corner j, cyclically); 0 when nothing was hit.
    int edgeIndex = 0;
    // Where the ray meets that edge; empty when nothing was hit.
    std::optional<RealPoint> hitPoint;
    // The polygon the record belongs to (not owned).
    const PolygonalShape* polygon = nullptr;

    // Fills the record for corner i of the shape and returns it.
    static CornerClassifier& findCut(int i, const PolygonalShape& shape, CornerClassifier& record);
};

} // namespace marrowick::geometry
