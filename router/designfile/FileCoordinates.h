#pragma once

#include "router/designfile/FileShape.h"
#include "router/designfile/records/FileCoordinateMap.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <array>
#include <cstdint>

namespace marrowick::geometry {
class AxisBox;
}

namespace marrowick::designfile {

// Conversions between file units and board units through a coordinate map:
// board = (file - offset) * scale. The file unit is the length unit that the
// file's resolution entry names (a micrometre for "um"); the board unit is
// 1/scale of it, which at full resolution is one resolution step.
class FileCoordinates {
public:
    static double toBoardDistance(const FileCoordinateMap& map, double d) { return d * map.scale; }
    static geometry::RealPoint toBoardPoint(const FileCoordinateMap& map, double x, double y) {
        return {(x - map.offsetX) * map.scale, (y - map.offsetY) * map.scale};
    }
    static geometry::RealPoint toBoardVector(const FileCoordinateMap& map, double x, double y) {
        return {x * map.scale, y * map.scale};
    }
    // floor(v + 0.5), saturating at the 32-bit limits: coordinates of a hostile
    // file must not wrap around.
    static std::int32_t round(double v);
    static geometry::IntegerPoint round(const geometry::RealPoint& p) { return {round(p.x), round(p.y)}; }

    static double toFileDistance(const FileCoordinateMap& map, double d) { return d / map.scale; }
    static std::array<double, 2> toFilePoint(const FileCoordinateMap& map, const geometry::RealPoint& p) {
        return {p.x / map.scale + map.offsetX, p.y / map.scale + map.offsetY};
    }
    // Lower-left x, y, upper-right x, y.
    static std::array<double, 4> toFileBox(const FileCoordinateMap& map, const geometry::AxisBox& box);
    // A rectangle for an axis-parallel box, a circle for a circle, a polygon
    // of the corners for any other polygonal shape; null (after a message)
    // for anything else.
    static FileShapePtr toFileShape(const FileCoordinateMap& map, const geometry::Shape& shape, FileLayerPtr layer);
};

} // namespace marrowick::designfile
