#pragma once

#include "router/designfile/FileShape.h"
#include "router/geometry/IntegerPoint.h"

#include <vector>

namespace marrowick::designfile::filepoints {

// Points given as x and y alternating, shared by polygons and paths.

FileBox boundingBox(const std::vector<double>& coordinates);
std::vector<geometry::IntegerPoint> toBoardPoints(const FileCoordinateMap& map, const std::vector<double>& coordinates,
                                                  bool relative);
// The first value (an aperture or a width), then each point on a line of its
// own, then the end of the scope that the caller opened.
void write(std::string_view first, const std::vector<double>& coordinates, geometry::ScopedTextWriter& writer,
           bool integers);

} // namespace marrowick::designfile::filepoints
