#pragma once

#include "router/designfile/FileLayer.h"
#include "router/designfile/records/FileCoordinateMap.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace marrowick::geometry {
class IdentifierWriter;
class ScopedTextWriter;
} // namespace marrowick::geometry

namespace marrowick::designfile {

class FileLayerStructure;
class FileShape;
class TokenSource;
struct NamedShape;

using FileShapePtr = std::shared_ptr<const FileShape>;

// An axis-parallel box in file units.
struct FileBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    FileBox unionWith(const FileBox& other) const;
    friend bool operator==(const FileBox&, const FileBox&) = default;
};

// A shape as the design file writes it: numbers in file units on a file
// layer. Immutable once read; shared between the records that use it.
class FileShape {
public:
    virtual ~FileShape() = default;

    const FileLayer& layer() const { return *layer_; }
    const FileLayerPtr& layerPtr() const { return layer_; }

    virtual FileBox boundingBox() const = 0;
    // The board shape at its absolute place; null when the shape has no
    // board form (polygon paths). Callers report, naming the entry's line.
    virtual geometry::ShapePtr toBoardShape(const FileCoordinateMap& map) const = 0;
    // The same with the numbers taken as offsets (shapes relative to a
    // package): the map's offsets are not applied.
    virtual geometry::ShapePtr toBoardShapeRelative(const FileCoordinateMap& map) const = 0;
    // The shape's entry, starting on a new line.
    virtual void write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const = 0;
    // As write, with every value rounded to an integer.
    virtual void writeIntegers(const geometry::IdentifierWriter& identifiers,
                               geometry::ScopedTextWriter& writer) const = 0;
    // The shape inside a window entry (a hole of an area).
    void writeAsWindow(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const;

    // A shape entry, entered before its opening bracket or just after it:
    // rectangle, circle, polygon or path. Any other entry is skipped and gives
    // null. Without a layer table only rectangles are read (on the signal
    // layers). A reader that fails prints a message naming the line and
    // what was expected, consumes the rest of the entry and gives null. A
    // closing bracket (or the end) where the shape should start belongs to
    // the caller's entry: it sets enclosingClosed.
    static FileShapePtr readShape(const FileLayerStructure* layers, TokenSource& tokens,
                                  bool* enclosingClosed = nullptr);
    // An area entry after its keyword: an optional name, the outer shape,
    // then window entries (holes, skipped when suppressHoles) and a clearance
    // class entry, up to the entry's closing bracket. None when the area has
    // no outer shape or the entry ends early.
    static std::optional<NamedShape> readAreaShape(bool suppressHoles, const FileLayerStructure* layers,
                                                   TokenSource& tokens);

    // The first shape is the border (it must convert to a polygonal shape),
    // the others are holes. Null when the border does not convert; holes
    // that do not convert are left out and counted in droppedHoles.
    static geometry::AreaPtr toBoardArea(const FileCoordinateMap& map, std::span<const FileShapePtr> shapes,
                                         int* droppedHoles = nullptr);
    static geometry::AreaPtr toBoardAreaRelative(const FileCoordinateMap& map, std::span<const FileShapePtr> shapes,
                                                 int* droppedHoles = nullptr);

protected:
    explicit FileShape(FileLayerPtr layer) : layer_(std::move(layer)) {}

    // The common start of every entry: a new line, the opening bracket, the
    // keyword, the layer name. A nested entry is opened as a scope of the
    // writer (its lines are indented, endScope closes it); a flat one ends
    // with a plain closing bracket on the same line.
    void writeStart(std::string_view keyword, bool nested, const geometry::IdentifierWriter& identifiers,
                    geometry::ScopedTextWriter& writer) const;

private:
    FileLayerPtr layer_;
};

// An area read from the file: its name, the outer shape first and then its
// holes, and the clearance class it names.
struct NamedShape {
    std::optional<std::string> name;
    std::vector<FileShapePtr> shapes;
    std::optional<std::string> clearanceClass;
    // Where the entry starts, for messages while the board is built.
    long line = 0;
};

} // namespace marrowick::designfile
