#pragma once

#include "router/geometry/Shape.h"

#include <string>

namespace marrowick::geometry {

// A convex shape: box, octagon, convex polygon or circle. Pads of a padstack
// have this shape on each layer.
class ConvexOutline : public virtual Shape {
public:
    virtual double maxExtent() const = 0;
    virtual double minExtent() const = 0;
    // Every border moved outward by distance; a negative distance shrinks.
    virtual ConvexOutlinePtr enlarge(double distance) const = 0;
    // Shrinks by distance but never to nothing: keeps a piece around the centre.
    virtual ConvexOutlinePtr shrinkKeepingCentre(double distance) const = 0;
    // One-line description for the object information window.
    virtual std::string toString() const = 0;

protected:
    ConvexOutline() = default;
    ConvexOutline(const ConvexOutline&) = default;
    ConvexOutline& operator=(const ConvexOutline&) = default;
};

} // namespace marrowick::geometry
