/*
 * Paints one shape for a picture of the routing, leaving early whenever there is nothing to paint.
 */
#include "router/routing/CellDrawing.h"

#include "router/board/output/DrawingContext.h"
#include "router/geometry/ConvexPolygonShape.h"

namespace marrowick::routing {

void fillRouteShape(board::Graphics* graphics, const board::DrawingContext& context,
                    const geometry::ConvexPolygonShapePtr& shape, int layer,
                    const board::ItemColourTable::ColoursPtr& colours, double intensity) {
    if (!graphics || !shape || !colours) return;
    if (layer < 0 || layer >= static_cast<int>(colours->size())) return;
    const double factor = context.getLayerFactor(layer);
    // An unbounded shape, such as a half plane, has no closed outline to fill, so it is passed
    // over like one without area.
    if (factor <= 0.0 || shape->dimension() < 2 || !shape->isBounded()) return;
    context.fillArea(*shape, graphics, (*colours)[static_cast<std::size_t>(layer)], intensity * factor);
}

} // namespace marrowick::routing
