/*
 * Converts board shapes to file shapes and rounds real values to board integers. A file shape is
 * built by dividing by the map's scale and, for positions, adding the offset, which undoes the
 * conversion to board units. The kind of the result follows from the run-time type of the shape.
 */
#include "router/designfile/FileCoordinates.h"

#include "router/designfile/FileCircle.h"
#include "router/designfile/FilePolygon.h"
#include "router/designfile/FileRectangle.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/PolygonalShape.h"

#include <cmath>

namespace marrowick::designfile {

std::int32_t FileCoordinates::round(double v) { return geometry::IntegerMath::roundSaturating(v); }

// Converting two opposite corners is enough for an axis-parallel box. With scale 10 and offset
// 100, corners at 0 and 50 become 100 and 105.
std::array<double, 4> FileCoordinates::toFileBox(const FileCoordinateMap& map, const geometry::AxisBox& box) {
    const auto ll = toFilePoint(map, geometry::RealPoint(box.lowerLeft()));
    const auto ur = toFilePoint(map, geometry::RealPoint(box.upperRight()));
    return {ll[0], ll[1], ur[0], ur[1]};
}

FileShapePtr FileCoordinates::toFileShape(const FileCoordinateMap& map, const geometry::Shape& shape,
                                          FileLayerPtr layer) {
    // The box is tested ahead of the general polygon so that it stays a rectangle.
    if (const auto* box = dynamic_cast<const geometry::AxisBox*>(&shape)) {
        return std::make_shared<const FileRectangle>(std::move(layer), toFileBox(map, *box));
    }
    if (const auto* circle = dynamic_cast<const geometry::Circle*>(&shape)) {
        const auto centre = toFilePoint(map, geometry::RealPoint(circle->centre()));
        // FileCircle stores a diameter, so the radius is doubled: 25 at scale 10 gives 5.
        return std::make_shared<const FileCircle>(
            std::move(layer), std::array<double, 3>{2.0 * toFileDistance(map, circle->radius()), centre[0], centre[1]});
    }
    if (const auto* polygon = dynamic_cast<const geometry::PolygonalShape*>(&shape)) {
        std::vector<double> coordinates;
        for (const geometry::RealPoint& corner : polygon->floatCorners()) {
            const auto point = toFilePoint(map, corner);
            coordinates.push_back(point[0]);
            coordinates.push_back(point[1]);
        }
        return std::make_shared<const FilePolygon>(std::move(layer), std::move(coordinates));
    }
    // Callers have to expect null here.
    geometry::Diagnostics::line("a shape of this kind cannot be written to a design file");
    return nullptr;
}

} // namespace marrowick::designfile
