/*
 * Reads a polygon entry into a flat list of corner values and passes that list to the filepoints
 * helpers for its box, its board points and its text. The absolute and the relative conversion
 * share toBoard and differ only in a flag. Both writers open a nested scope that filepoints::write
 * closes.
 */
#include "router/designfile/FilePolygon.h"

#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FilePointList.h"
#include "router/designfile/FileShapeReading.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/SimplePolygonShape.h"

namespace marrowick::designfile {

namespace {
constexpr std::string_view POLYGON_SHAPE = "polygon";
}

FileShapePtr FilePolygon::read(const FileLayerStructure* layers, TokenSource& tokens) {
    FileLayerPtr layer = shapereading::readLayer(layers, tokens, POLYGON_SHAPE);
    if (!layer) return nullptr;
    // The aperture width: not used.
    Token last = tokens.nextToken();
    // The entry's own bracket, or the end of the input, has just been read, so nothing is left to
    // skip here. Skipping on would run into the entries of the caller.
    if (last.isClose() || last.isEnd()) {
        tokens.report("aperture width and corners expected in a polygon, found " + last.describe());
        return nullptr;
    }
    // A bracketed entry in the place of the width is passed over as a whole. A single token of any
    // other kind is dropped without a check.
    if (last.isOpen() && !ScopeReaderKeyword::skipScope(tokens)) {
        tokens.report("unexpected end of file inside a polygon: closing bracket expected");
        return nullptr;
    }
    std::vector<double> coordinates;
    // On failure last holds the token that stopped the reading, and finishFailedEntry goes on from
    // there.
    if (!shapereading::readNumbers(tokens, POLYGON_SHAPE, true, coordinates, last)) {
        shapereading::finishFailedEntry(tokens, last);
        return nullptr;
    }
    // readNumbers has consumed the closing bracket by now, so the return needs no skipping. Five
    // values, for example, are two corners and an x without its y.
    if (coordinates.size() % 2 != 0) {
        tokens.report("pairs of x and y expected in a polygon, found an odd number of values");
        return nullptr;
    }
    return std::make_shared<const FilePolygon>(std::move(layer), std::move(coordinates));
}

FileBox FilePolygon::boundingBox() const { return filepoints::boundingBox(coordinates_); }

geometry::ShapePtr FilePolygon::toBoard(const FileCoordinateMap& map, bool relative) const {
    const std::vector<geometry::IntegerPoint> points = filepoints::toBoardPoints(map, coordinates_, relative);
    return geometry::SimplePolygonShape::fromPolygon(std::span<const geometry::IntegerPoint>(points));
}

geometry::ShapePtr FilePolygon::toBoardShape(const FileCoordinateMap& map) const { return toBoard(map, false); }

geometry::ShapePtr FilePolygon::toBoardShapeRelative(const FileCoordinateMap& map) const {
    return toBoard(map, true);
}

void FilePolygon::write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writeStart(Keyword::get(KeywordId::POLYGON_KEYWORD).name(), true, identifiers, writer);
    // The 0 fills the place of the aperture width that read expects before the corners. The width
    // of the input is not kept, so it cannot be written back.
    filepoints::write(NumberText::integer(0).view(), coordinates_, writer, false);
}

void FilePolygon::writeIntegers(const geometry::IdentifierWriter& identifiers,
                                geometry::ScopedTextWriter& writer) const {
    writeStart(Keyword::get(KeywordId::POLYGON_KEYWORD).name(), true, identifiers, writer);
    filepoints::write(NumberText::integer(0).view(), coordinates_, writer, true);
}

} // namespace marrowick::designfile
