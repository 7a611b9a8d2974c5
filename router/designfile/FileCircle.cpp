/*
 * Reads a circle entry, converts it to a bounding box or a board circle, and writes it back as
 * text. The three numbers stay in file units as they were read, and the diameter is halved only
 * where a radius is needed. The absolute and the relative conversion share one routine, as do the
 * real and the integer output, so a change to either routine affects both of its callers.
 */
#include "router/designfile/FileCircle.h"

#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileShapeReading.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ScopedTextWriter.h"

#include <cmath>

namespace marrowick::designfile {

namespace {
constexpr std::string_view CIRCLE_SHAPE = "circle";
}

// Null means failure, and the failures found in this method are reported before returning.
FileShapePtr FileCircle::read(const FileLayerStructure* layers, TokenSource& tokens) {
    FileLayerPtr layer = shapereading::readLayer(layers, tokens, CIRCLE_SHAPE);
    if (!layer) return nullptr;
    Token last = Token::end();
    // The zeros stand in for numbers the entry leaves out: "50" gives the centre (0, 0), and "50
    // 10" gives (10, 0).
    std::array<double, 3> coordinates{};
    std::size_t count = 0;
    for (;;) {
        last = tokens.nextToken();
        if (last.isClose()) break;
        if (!last.isNumber()) {
            tokens.report("number expected in a circle, found " + last.describe());
            shapereading::finishFailedEntry(tokens, last);
            return nullptr;
        }
        // The test comes before the store, so a fourth number is reported instead of being written
        // past the end of the array.
        if (count == coordinates.size()) {
            tokens.report("closing bracket expected after the diameter and centre of a circle, found " +
                          last.describe());
            shapereading::finishFailedEntry(tokens, last);
            return nullptr;
        }
        coordinates[count++] = last.numberValue();
    }
    // The loop has already consumed the closing bracket here, so there is no rest of the entry to
    // finish.
    if (count == 0) {
        tokens.report("diameter expected in a circle, found ')'");
        return nullptr;
    }
    return std::make_shared<const FileCircle>(std::move(layer), coordinates);
}

FileBox FileCircle::boundingBox() const {
    // The absolute value keeps the lower-left corner below the upper-right one even for a negative
    // diameter: -10 at the origin gives a box from -5 to 5.
    const double radius = std::fabs(coordinates_[0]) / 2.0;
    return {coordinates_[1] - radius, coordinates_[2] - radius, coordinates_[1] + radius, coordinates_[2] + radius};
}

geometry::ShapePtr FileCircle::toBoard(const FileCoordinateMap& map, bool relative) const {
    const double x = coordinates_[1];
    const double y = coordinates_[2];
    // A relative centre is scaled but keeps its offset. With scale 10 and offset 100, x = 150
    // becomes 1500 when relative and 500 otherwise.
    const geometry::IntegerPoint centre = FileCoordinates::round(
        relative ? FileCoordinates::toBoardVector(map, x, y) : FileCoordinates::toBoardPoint(map, x, y));
    // Rounding comes after halving and scaling: a diameter of 5 at scale 1 gives 2.5, which rounds
    // to 3.
    const std::int32_t radius = FileCoordinates::round(FileCoordinates::toBoardDistance(map, coordinates_[0] / 2.0));
    return std::make_shared<const geometry::Circle>(centre, radius);
}

geometry::ShapePtr FileCircle::toBoardShape(const FileCoordinateMap& map) const { return toBoard(map, false); }

geometry::ShapePtr FileCircle::toBoardShapeRelative(const FileCoordinateMap& map) const { return toBoard(map, true); }

void FileCircle::writeValues(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer,
                             bool integers) const {
    writeStart(Keyword::get(KeywordId::CIRCLE_KEYWORD).name(), false, identifiers, writer);
    for (double value : coordinates_) {
        writer.write(" ");
        // In integer form each of the three values is rounded on its own, the diameter included.
        writer.write(integers ? NumberText::integer(FileCoordinates::round(value)).view()
                              : NumberText::real(value).view());
    }
    writer.write(")");
}

void FileCircle::write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writeValues(identifiers, writer, false);
}

void FileCircle::writeIntegers(const geometry::IdentifierWriter& identifiers,
                               geometry::ScopedTextWriter& writer) const {
    writeValues(identifiers, writer, true);
}

} // namespace marrowick::designfile
