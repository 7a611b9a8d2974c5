/*
 * Reads shape and area entries from the token stream, writes the text that shape entries have in
 * common, and combines converted shapes into board areas with holes. readShape and readAreaShape
 * look for the keyword and then hand over to the reader of the concrete shape. readAreaShape
 * stores the outer shape first and the holes behind it, and toArea relies on that order.
 * Conversion and writing go through virtual methods, but a new kind of shape also needs its
 * keyword in isShapeKeyword and readShapeBody.
 */
#include "router/designfile/FileShape.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileCircle.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/FilePolygon.h"
#include "router/designfile/FileRectangle.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/Circle.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>

namespace marrowick::designfile {

// A default box is not neutral here, since it is the point at the origin: united with 5, 5, 8, 8
// it gives 0, 0, 8, 8. A running union should therefore start from a real box.
FileBox FileBox::unionWith(const FileBox& other) const {
    return {std::min(minX, other.minX), std::min(minY, other.minY), std::max(maxX, other.maxX),
            std::max(maxY, other.maxY)};
}

const FileLayerPtr& FileLayer::allLayers() {
    // Created on the first call and kept from then on, so the returned reference stays valid and
    // the shapes on this layer share one object.
    static const FileLayerPtr layer = std::make_shared<const FileLayer>(
        FileLayer{std::string(Keyword::get(KeywordId::DESIGN_KEYWORD).name()), {}, -1, false});
    return layer;
}

const FileLayerPtr& FileLayer::signalLayers() {
    static const FileLayerPtr layer = std::make_shared<const FileLayer>(
        FileLayer{std::string(Keyword::get(KeywordId::LAYER_TYPE_SIGNAL_KEYWORD).name()), {}, -1, true});
    return layer;
}

void FileShape::writeStart(std::string_view keyword, bool nested, const geometry::IdentifierWriter& identifiers,
                           geometry::ScopedTextWriter& writer) const {
    if (nested) {
        writer.beginScope();
    } else {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
    }
    writer.write(keyword);
    writer.write(" ");
    identifiers.write(layer_->name, writer);
}

void FileShape::writeAsWindow(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const {
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::WINDOW_KEYWORD).name());
    // This is the virtual write, so the hole is written by its own class, between the window
    // keyword and the end of the scope.
    write(identifiers, writer);
    writer.endScope();
}

namespace {

bool isShapeKeyword(const Token& token) {
    return token.is(KeywordId::RECTANGLE_KEYWORD) || token.is(KeywordId::CIRCLE_KEYWORD) ||
           token.is(KeywordId::POLYGON_KEYWORD) || token.is(KeywordId::PATH_KEYWORD);
}

// The shape after its keyword.
FileShapePtr readShapeBody(const Token& keyword, const FileLayerStructure* layers, TokenSource& tokens) {
    if (keyword.is(KeywordId::RECTANGLE_KEYWORD)) return FileRectangle::read(layers, tokens);
    if (keyword.is(KeywordId::CIRCLE_KEYWORD)) return FileCircle::read(layers, tokens);
    if (keyword.is(KeywordId::POLYGON_KEYWORD)) return FilePolygon::read(layers, tokens);
    // Path is the remaining case, not a checked one: callers must have tested the keyword with
    // isShapeKeyword first.
    return FilePath::read(layers, tokens);
}

void reportNoShape(TokenSource& tokens, const Token& token) {
    tokens.report("shape expected (rect, circle, polygon or path), found " + token.describe());
}

} // namespace

FileShapePtr FileShape::readShape(const FileLayerStructure* layers, TokenSource& tokens, bool* enclosingClosed) {
    Token token = tokens.nextToken();
    // Remembers whether this call consumed an opening bracket. That decides below whether a
    // closing bracket found instead of a keyword ends the shape's entry or the caller's.
    const bool opened = token.isOpen();
    if (opened) token = tokens.nextToken();
    if (isShapeKeyword(token)) return readShapeBody(token, layers, tokens);
    reportNoShape(tokens, token);
    if (!opened && (token.isClose() || token.isEnd())) {
        // The bracket that ended the search belongs to the caller's entry.
        if (enclosingClosed) *enclosingClosed = true;
        return nullptr;
    }
    // The bracket was opened here, so the unknown entry is consumed here too, and the caller can
    // go on with the token behind it.
    if (opened) ScopeReaderKeyword::skipRestOfEntry(tokens, token);
    return nullptr;
}

std::optional<NamedShape> FileShape::readAreaShape(bool suppressHoles, const FileLayerStructure* layers,
                                                   TokenSource& tokens) {
    NamedShape area;
    area.line = tokens.line();
    // Has to come before nextToken, because it sets how the scanner takes the next word.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    Token token = tokens.nextToken();
    if (token.isName()) {
        // An empty name counts as no name, so nameUnnamedShapes sees such an area as unnamed.
        if (!token.nameView().empty()) area.name = token.nameString();
        token = tokens.nextToken();
    }
    bool outerRead = false;
    // The first round uses the token already in hand: in an area without a name that is the
    // opening bracket of its first entry.
    for (;; token = tokens.nextToken()) {
        if (token.isClose()) break;
        if (token.isEnd()) {
            tokens.report("unexpected end of file inside an area: closing bracket expected");
            return std::nullopt;
        }
        // Loose tokens between the entries are passed over without a message.
        if (!token.isOpen()) continue;
        const Token keyword = tokens.nextToken();
        if (!outerRead && isShapeKeyword(keyword)) {
            // The first shape is the outer one, whether it reads or not.
            outerRead = true;
            if (FileShapePtr outer = readShapeBody(keyword, layers, tokens)) area.shapes.push_back(std::move(outer));
        } else if (!outerRead && keyword.is(KeywordId::POLYGON_PATH_KEYWORD)) {
            outerRead = true;
            tokens.report("a polygon path cannot be the shape of an area: rect, circle, polygon or path expected");
            // A false result means that the input ended. The break leaves token at an opening
            // bracket, which the check after the loop recognizes.
            if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) break;
        } else if (outerRead && keyword.is(KeywordId::WINDOW_KEYWORD) && !suppressHoles) {
            bool closed = false;
            FileShapePtr hole = readShape(layers, tokens, &closed);
            // The window was empty and its bracket is already read. Looking for another one would
            // take the closing bracket of the area.
            if (closed) continue;
            const Token close = tokens.nextToken();
            if (!close.isClose()) {
                tokens.report("closing bracket expected after the shape of a window, found " + close.describe());
                if (!ScopeReaderKeyword::skipRestOfEntry(tokens, close)) break;
                continue;
            }
            // If the outer shape could not be read, the hole is dropped as well. Stored in an
            // empty list it would come first and be taken for the border.
            if (hole && !area.shapes.empty()) area.shapes.push_back(std::move(hole));
        } else if (keyword.is(KeywordId::CLEARANCE_CLASS_KEYWORD)) {
            // A later clearance class replaces an earlier one, and one whose name cannot be read
            // leaves the earlier value in place.
            if (std::optional<std::string> name = DesignTextFile::readName(tokens)) area.clearanceClass = std::move(name);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
            break;
        }
    }
    // Only the break at the closing bracket leaves a closing token here. The other breaks come
    // from a skip that ran into the end of the input.
    if (!token.isClose()) {
        tokens.report("unexpected end of file inside an area: closing bracket expected");
        return std::nullopt;
    }
    if (area.shapes.empty()) {
        // If an outer shape was started, its failure has been reported before, so the message is
        // limited to areas that have none at all.
        if (!outerRead) tokens.report("area without a shape: rect, circle, polygon or path expected");
        return std::nullopt;
    }
    return area;
}

namespace {

geometry::AreaPtr toArea(const FileCoordinateMap& map, std::span<const FileShapePtr> shapes, bool relative,
                         int* droppedHoles) {
    if (shapes.empty()) return nullptr;
    const auto convert = [&](const FileShape& shape) {
        return relative ? shape.toBoardShapeRelative(map) : shape.toBoardShape(map);
    };
    geometry::ShapePtr border = convert(*shapes.front());
    // A circle is a border too: mounting holes come as circular keepouts.
    if (!std::dynamic_pointer_cast<const geometry::PolygonalShape>(border) &&
        !std::dynamic_pointer_cast<const geometry::Circle>(border))
        return nullptr;
    if (shapes.size() == 1) return border;
    std::vector<geometry::ShapePtr> holes;
    for (const FileShapePtr& shape : shapes.subspan(1)) {
        if (geometry::ShapePtr hole = convert(*shape)) {
            holes.push_back(std::move(hole));
        } else if (droppedHoles) {
            // The counter is only increased and never reset, so a caller can add up several areas
            // but has to set the start value.
            ++*droppedHoles;
        }
    }
    // When every hole was dropped, the result is the plain border, the same as for an area read
    // without holes.
    if (holes.empty()) return border;
    return std::make_shared<const geometry::AreaWithHoles>(std::move(border), std::move(holes));
}

} // namespace

geometry::AreaPtr FileShape::toBoardArea(const FileCoordinateMap& map, std::span<const FileShapePtr> shapes,
                                         int* droppedHoles) {
    return toArea(map, shapes, false, droppedHoles);
}

geometry::AreaPtr FileShape::toBoardAreaRelative(const FileCoordinateMap& map, std::span<const FileShapePtr> shapes,
                                                 int* droppedHoles) {
    return toArea(map, shapes, true, droppedHoles);
}

} // namespace marrowick::designfile
