/*
 * Collects the touched points layer by layer and turns them into an octagon for one layer or an
 * integer box for all. The methods that take a layer number pass it through checkLayer first,
 * which reports a bad number and lets the caller do nothing instead of indexing outside the
 * vector.
 */
#include "router/board/DirtyRegion.h"

#include "router/geometry/Area.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/IntegerPoint.h"

#include <algorithm>
#include <string>

namespace marrowick::board {

// A negative count gives no layers, so each later access is reported and ignored.
DirtyRegion::DirtyRegion(int layerCount) : layers_(static_cast<std::size_t>(std::max(layerCount, 0))) {}

bool DirtyRegion::checkLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < layerCount()) return true;
    geometry::Diagnostics::line(std::string("changed area: ") + operation + " on layer " + std::to_string(layer) +
                                ", which the board does not have");
    return false;
}

geometry::OctagonBox DirtyRegion::octagonOf(int layer) const {
    if (!checkLayer(layer, "region asked")) return geometry::OctagonBox::EMPTY;
    return layers_[static_cast<std::size_t>(layer)].toOctagon();
}

void DirtyRegion::addPoint(int layer, const geometry::RealPoint& point) {
    if (!checkLayer(layer, "point recorded")) return;
    layers_[static_cast<std::size_t>(layer)].addPoint(point);
}

void DirtyRegion::addShape(int layer, const geometry::Shape& shape) {
    if (!checkLayer(layer, "shape recorded")) return;
    ChangedAreaLayer& record = layers_[static_cast<std::size_t>(layer)];
    for (const geometry::RealPoint& corner : shape.floatCorners()) record.addPoint(corner);
}

void DirtyRegion::resetLayer(int layer) {
    if (!checkLayer(layer, "reset")) return;
    layers_[static_cast<std::size_t>(layer)].reset();
}

geometry::AxisBox DirtyRegion::boundingBox() const {
    // The box starts inside out, so that the first layer with points replaces all four bounds.
    double minX = 2147483647.0, minY = 2147483647.0;
    double maxX = -2147483648.0, maxY = -2147483648.0;
    bool any = false;
    for (const ChangedAreaLayer& layer : layers_) {
        // Layers without points must not take part, or their idle bounds could distort the box.
        if (!layer.holdsPoints()) continue;
        any = true;
        minX = std::min(minX, layer.minX);
        minY = std::min(minY, layer.minY);
        maxX = std::max(maxX, layer.maxX);
        maxY = std::max(maxY, layer.maxY);
    }
    if (!any) return geometry::AxisBox::EMPTY;
    using M = geometry::IntegerMath;
    // Through the checked points, so that a corner beyond the coordinate
    // limit is reported.
    return geometry::AxisBox(geometry::IntegerPoint(M::floorSaturating(minX), M::floorSaturating(minY)),
                             geometry::IntegerPoint(M::ceilSaturating(maxX), M::ceilSaturating(maxY)));
}

} // namespace marrowick::board
