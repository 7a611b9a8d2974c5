#pragma once

#include "router/board/output/ItemColourTable.h"
#include "router/geometry/ShapeFwd.h"

namespace marrowick::board {
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::routing {

// Fills a cell or site shape in the layer's colour of the column, weighted by
// the layer's visibility; nothing without graphics, on a hidden layer, or
// for a shape without area.
void fillRouteShape(board::Graphics* graphics, const board::DrawingContext& context,
                    const geometry::ConvexPolygonShapePtr& shape, int layer,
                    const board::ItemColourTable::ColoursPtr& colours, double intensity);

} // namespace marrowick::routing
