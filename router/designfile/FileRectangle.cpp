/*
 * Reads a rectangle entry into four doubles and turns them into a box, a board shape or text. The
 * corners stay in the order in which the file gives them, and boundingBox sorts them each time it
 * is called. toBoard starts from that sorted box, while the writers use the stored values, so the
 * text keeps the original corner order. Each pair of public conversions and writers shares one
 * private method with a flag.
 */
#include "router/designfile/FileRectangle.h"

#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileShapeReading.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>
#include <cmath>

namespace marrowick::designfile {

namespace {
constexpr std::string_view RECTANGLE_SHAPE = "rectangle";
}

FileShapePtr FileRectangle::read(const FileLayerStructure* layers, TokenSource& tokens) {
    FileLayerPtr layer = shapereading::readLayer(layers, tokens, RECTANGLE_SHAPE);
    if (!layer) return nullptr;
    Token last = Token::end();
    std::array<double, 4> coordinates{};
    // The loop fills the array in place. An entry that closes after three numbers fails here, with
    // the closing bracket reported as the token found.
    for (double& value : coordinates) {
        last = tokens.nextToken();
        if (!last.isNumber()) {
            tokens.report("four numbers expected in a rectangle, found " + last.describe());
            shapereading::finishFailedEntry(tokens, last);
            return nullptr;
        }
        value = last.numberValue();
    }
    // Exactly four numbers are accepted: a fifth one, or a nested entry, fails the whole
    // rectangle.
    last = tokens.nextToken();
    if (!last.isClose()) {
        tokens.report("closing bracket expected after the four numbers of a rectangle, found " + last.describe());
        shapereading::finishFailedEntry(tokens, last);
        return nullptr;
    }
    return std::make_shared<const FileRectangle>(std::move(layer), coordinates);
}

FileBox FileRectangle::boundingBox() const {
    const auto& c = coordinates_;
    return {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
}

geometry::ShapePtr FileRectangle::toBoard(const FileCoordinateMap& map, bool relative) const {
    // The corners are sorted before they are converted: 10, 2, 4, 8 becomes the minimum 4, 2 and
    // the maximum 10, 8.
    const FileBox box = boundingBox();
    const auto convert = [&](double x, double y) {
        return FileCoordinates::round(relative ? FileCoordinates::toBoardVector(map, x, y)
                                               : FileCoordinates::toBoardPoint(map, x, y));
    };
    return std::make_shared<const geometry::AxisBox>(convert(box.minX, box.minY), convert(box.maxX, box.maxY));
}

geometry::ShapePtr FileRectangle::toBoardShape(const FileCoordinateMap& map) const { return toBoard(map, false); }

geometry::ShapePtr FileRectangle::toBoardShapeRelative(const FileCoordinateMap& map) const {
    return toBoard(map, true);
}

void FileRectangle::writeValues(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer,
                                bool integers) const {
    // With nested false the opening bracket is plain text and no writer scope is opened, so the
    // entry ends with a written bracket and not with endScope.
    writeStart(Keyword::get(KeywordId::RECTANGLE_KEYWORD).name(), false, identifiers, writer);
    for (double value : coordinates_) {
        writer.write(" ");
        // The temporary number text lives until the end of this statement, which is long enough
        // for the view passed to write.
        writer.write(integers ? NumberText::integer(FileCoordinates::round(value)).view() : NumberText::real(value).view());
    }
    writer.write(")");
}

void FileRectangle::write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writeValues(identifiers, writer, false);
}

void FileRectangle::writeIntegers(const geometry::IdentifierWriter& identifiers,
                                  geometry::ScopedTextWriter& writer) const {
    writeValues(identifiers, writer, true);
}

} // namespace marrowick::designfile
