#pragma once

#include "router/routing/SearchCell.h"

namespace marrowick::routing {

// Free space that is still to be completed: a region that the completed
// cell may use, and the shape (often an edge of a neighbour) that the
// completed cell must contain.
class GrowingCell final : public SearchCell {
public:
    GrowingCell(geometry::ConvexPolygonShapePtr shape, int layer, geometry::ConvexPolygonShapePtr containedShape)
        : SearchCell(CellKind::GROWING, std::move(shape), layer), containedShape_(std::move(containedShape)) {}

    const geometry::ConvexPolygonShapePtr& containedShape() const { return containedShape_; }
    void setContainedShape(geometry::ConvexPolygonShapePtr shape) { containedShape_ = std::move(shape); }

    // Growing cells are not drawn.
    void draw(board::Graphics*, const board::DrawingContext&, double) const override {}

private:
    geometry::ConvexPolygonShapePtr containedShape_;
};

} // namespace marrowick::routing
