/*
 * Works on flat lists of doubles in which x and y alternate: it computes their bounding box,
 * converts them to rounded board points and writes them as text. The three loops step by two and
 * stop when no complete pair is left, so a trailing single value is ignored and not read past the
 * end.
 */
#include "router/designfile/FilePointList.h"

#include "router/designfile/FileCoordinates.h"
#include "router/designfile/NumberText.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>

namespace marrowick::designfile::filepoints {

FileBox boundingBox(const std::vector<double>& coordinates) {
    // Fewer than two values hold no point. The result is then the default box, all zeros, which
    // looks the same as the box of one point at the origin.
    if (coordinates.size() < 2) return {};
    FileBox box{coordinates[0], coordinates[1], coordinates[0], coordinates[1]};
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        box.minX = std::min(box.minX, coordinates[i]);
        box.maxX = std::max(box.maxX, coordinates[i]);
        box.minY = std::min(box.minY, coordinates[i + 1]);
        box.maxY = std::max(box.maxY, coordinates[i + 1]);
    }
    return box;
}

std::vector<geometry::IntegerPoint> toBoardPoints(const FileCoordinateMap& map, const std::vector<double>& coordinates,
                                                  bool relative) {
    std::vector<geometry::IntegerPoint> points;
    points.reserve(coordinates.size() / 2);
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        const double x = coordinates[i];
        const double y = coordinates[i + 1];
        points.push_back(FileCoordinates::round(relative ? FileCoordinates::toBoardVector(map, x, y)
                                                         : FileCoordinates::toBoardPoint(map, x, y)));
    }
    return points;
}

void write(std::string_view first, const std::vector<double>& coordinates, geometry::ScopedTextWriter& writer,
           bool integers) {
    // The lambda returns its text object by value, so a view of it has to be used within the same
    // statement.
    const auto text = [integers](double value) {
        return integers ? NumberText::integer(FileCoordinates::round(value)) : NumberText::real(value);
    };
    writer.write(" ");
    writer.write(first);
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        writer.newLine();
        writer.write(text(coordinates[i]).view());
        writer.write(" ");
        writer.write(text(coordinates[i + 1]).view());
    }
    writer.endScope();
}

} // namespace marrowick::designfile::filepoints
