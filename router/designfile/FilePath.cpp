/*
 * Reads, converts and writes lines of a given width, for paths and polygon paths alike. The common
 * base parses the numbers into a width and a flat coordinate list and writes them back, and the
 * two classes supply their own keyword. They differ in the board conversion: a path yields a
 * polygon or an octagon, a polygon path yields null.
 */
#include "router/designfile/FilePath.h"

#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FilePointList.h"
#include "router/designfile/FileShapeReading.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::designfile {

FileBox FilePathBase::boundingBox() const { return filepoints::boundingBox(coordinates_); }

// The width and coordinates are assigned only on success, but the layer may already be set when
// false is returned. Width and points arrive as one list of numbers and are split at the end.
bool FilePathBase::readValues(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName,
                              FileLayerPtr& layer, double& width, std::vector<double>& coordinates) {
    layer = shapereading::readLayer(layers, tokens, shapeName);
    if (!layer) return false;
    Token last = Token::end();
    std::vector<double> values;
    if (!shapereading::readNumbers(tokens, shapeName, true, values, last)) {
        shapereading::finishFailedEntry(tokens, last);
        return false;
    }
    // Five is the width plus two points of two values each.
    if (values.size() < 5) {
        tokens.report("width and at least two points expected in a " + std::string(shapeName) + ", found " +
                      std::to_string(values.size()) + " values");
        return false;
    }
    // One width plus whole pairs makes an odd total. Seven values are a width and three points,
    // while six would leave a y missing and are rejected.
    if (values.size() % 2 == 0) {
        tokens.report("pairs of x and y expected after the width of a " + std::string(shapeName) +
                      ", found an odd number of values");
        return false;
    }
    width = values.front();
    coordinates.assign(values.begin() + 1, values.end());
    return true;
}

void FilePathBase::writeValues(std::string_view keyword, const geometry::IdentifierWriter& identifiers,
                               geometry::ScopedTextWriter& writer, bool integers) const {
    writeStart(keyword, true, identifiers, writer);
    // The width is turned into text here because the point writer takes it ready made. It has to
    // follow the same integers choice as the coordinates.
    const NumberText widthText = integers ? NumberText::integer(FileCoordinates::round(width_)) : NumberText::real(width_);
    filepoints::write(widthText.view(), coordinates_, writer, integers);
}

FileShapePtr FilePath::read(const FileLayerStructure* layers, TokenSource& tokens) {
    return readPath<FilePath>(layers, tokens, "path");
}

// The coordinates are copied into a new object and this one stays unchanged, so other holders of
// the shared path do not see the new width.
std::shared_ptr<const FilePath> FilePath::withWidth(double width) const {
    return std::make_shared<const FilePath>(layerPtr(), width, coordinates());
}

// The result depends on the number of points. Reading guarantees at least two, but the constructor
// does not check this.
geometry::ShapePtr FilePath::toBoard(const FileCoordinateMap& map, bool relative) const {
    const std::vector<geometry::IntegerPoint> points = filepoints::toBoardPoints(map, coordinates(), relative);
    // The width plays no part in this case: the points are taken as the corners of the polygon.
    if (points.size() > 2) return geometry::SimplePolygonShape::fromPolygon(std::span<const geometry::IntegerPoint>(points));
    // The octagon spanned by the points, grown by half the width.
    std::int64_t bounds[8] = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
                              std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    // The minimums start at the largest value and the maximums at the smallest, so the first point
    // replaces them all. For (0, 0) and (100, 40) the loop ends with x from 0 to 100, y from 0 to
    // 40, x - y from 0 to 60 and x + y from 0 to 140.
    for (const geometry::IntegerPoint& p : points) {
        // The coordinates are widened to 64 bits because the sum or difference of two 32-bit
        // values may not fit in 32 bits.
        const std::int64_t x = p.x;
        const std::int64_t y = p.y;
        bounds[0] = std::min(bounds[0], x);
        bounds[1] = std::min(bounds[1], y);
        bounds[2] = std::max(bounds[2], x);
        bounds[3] = std::max(bounds[3], y);
        bounds[4] = std::min(bounds[4], x - y);
        bounds[5] = std::max(bounds[5], x - y);
        bounds[6] = std::min(bounds[6], x + y);
        bounds[7] = std::max(bounds[7], x + y);
    }
    std::int32_t clamped[8];
    for (int i = 0; i < 8; ++i) {
        // The octagon takes 32-bit bounds, so a larger value stops at the limit instead of
        // wrapping round: a sum of 3000000000 becomes 2147483647.
        clamped[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            bounds[i], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    const geometry::OctagonBox octagon(clamped[0], clamped[1], clamped[2], clamped[3], clamped[4], clamped[5],
                                       clamped[6], clamped[7]);
    // The half width stays a real number in board units: a width of 20 at scale 10 gives 100.
    const double halfWidth = FileCoordinates::toBoardDistance(map, width() / 2.0);
    // A width of zero or less leaves the octagon as the points span it.
    return std::make_shared<const geometry::OctagonBox>(halfWidth > 0.0 ? octagon.enlarged(halfWidth) : octagon);
}

geometry::ShapePtr FilePath::toBoardShape(const FileCoordinateMap& map) const { return toBoard(map, false); }

// The relative form leaves out the map's offset when the points are converted, and the width is
// treated the same in both forms.
geometry::ShapePtr FilePath::toBoardShapeRelative(const FileCoordinateMap& map) const { return toBoard(map, true); }

void FilePath::write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writeValues(Keyword::get(KeywordId::PATH_KEYWORD).name(), identifiers, writer, false);
}

void FilePath::writeIntegers(const geometry::IdentifierWriter& identifiers,
                             geometry::ScopedTextWriter& writer) const {
    writeValues(Keyword::get(KeywordId::PATH_KEYWORD).name(), identifiers, writer, true);
}

FileShapePtr FilePolygonPath::read(const FileLayerStructure* layers, TokenSource& tokens) {
    // The entry is parsed exactly like a path. The text passed here names the shape in error
    // reports, whereas the keyword for writing comes from the keyword table.
    return readPath<FilePolygonPath>(layers, tokens, "polygon path");
}

// Code that converts shapes through the base class must test for null before using the result.
geometry::ShapePtr FilePolygonPath::toBoardShape(const FileCoordinateMap&) const { return nullptr; }

geometry::ShapePtr FilePolygonPath::toBoardShapeRelative(const FileCoordinateMap&) const { return nullptr; }

void FilePolygonPath::write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writeValues(Keyword::get(KeywordId::POLYGON_PATH_KEYWORD).name(), identifiers, writer, false);
}

void FilePolygonPath::writeIntegers(const geometry::IdentifierWriter& identifiers,
                                    geometry::ScopedTextWriter& writer) const {
    writeValues(Keyword::get(KeywordId::POLYGON_PATH_KEYWORD).name(), identifiers, writer, true);
}

} // namespace marrowick::designfile
