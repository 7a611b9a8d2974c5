#pragma once

#include "router/routing/RouteCell.h"

namespace marrowick::routing {

// The base of the free-space cells: growing and completed ones.
class SearchCell : public RouteCell {
public:
    void setShape(geometry::ConvexPolygonShapePtr shape) { replaceShape(std::move(shape)); }

protected:
    SearchCell(CellKind kind, geometry::ConvexPolygonShapePtr shape, int layer)
        : RouteCell(kind, std::move(shape), layer) {}
};

} // namespace marrowick::routing
