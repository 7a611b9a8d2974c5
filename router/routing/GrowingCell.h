#pragma once

#include "router/routing/SearchCell.h"

#include <cstddef>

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

    // The cell's place in the pending list of the book that made it; -1
    // while it is not pending. The book keeps it.
    std::ptrdiff_t pendingSlot() const { return pendingSlot_; }
    void setPendingSlot(std::ptrdiff_t slot) { pendingSlot_ = slot; }

private:
    geometry::ConvexPolygonShapePtr containedShape_;
    std::ptrdiff_t pendingSlot_ = -1;
};

} // namespace marrowick::routing
