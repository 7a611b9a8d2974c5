#pragma once

#include "router/designfile/FileShape.h"

#include <vector>

namespace marrowick::designfile {

// A line of some width through points: paths and polygon paths.
class FilePathBase : public FileShape {
public:
    double width() const { return width_; }
    // x and y alternating.
    const std::vector<double>& coordinates() const { return coordinates_; }

    FileBox boundingBox() const override;

protected:
    FilePathBase(FileLayerPtr layer, double width, std::vector<double> coordinates)
        : FileShape(std::move(layer)), width_(width), coordinates_(std::move(coordinates)) {}

    // After the keyword: the layer, the width and at least two points
    // (nested entries are skipped).
    static bool readValues(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName,
                           FileLayerPtr& layer, double& width, std::vector<double>& coordinates);
    template <class Path>
    static FileShapePtr readPath(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName) {
        FileLayerPtr layer;
        double width = 0.0;
        std::vector<double> coordinates;
        if (!readValues(layers, tokens, shapeName, layer, width, coordinates)) return nullptr;
        return std::make_shared<const Path>(std::move(layer), width, std::move(coordinates));
    }
    void writeValues(std::string_view keyword, const geometry::IdentifierWriter& identifiers,
                     geometry::ScopedTextWriter& writer, bool integers) const;

private:
    double width_;
    std::vector<double> coordinates_;
};

// A path: the outline of a board, a keepout or a pad drawn as a line.
class FilePath final : public FilePathBase {
public:
    FilePath(FileLayerPtr layer, double width, std::vector<double> coordinates)
        : FilePathBase(std::move(layer), width, std::move(coordinates)) {}

    static FileShapePtr read(const FileLayerStructure* layers, TokenSource& tokens);
    // The same path with another width.
    std::shared_ptr<const FilePath> withWidth(double width) const;

    // More than two points: the polygon through them; else the octagon
    // around the points grown by half the width.
    geometry::ShapePtr toBoardShape(const FileCoordinateMap& map) const override;
    geometry::ShapePtr toBoardShapeRelative(const FileCoordinateMap& map) const override;
    void write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const override;
    void writeIntegers(const geometry::IdentifierWriter& identifiers,
                       geometry::ScopedTextWriter& writer) const override;

private:
    geometry::ShapePtr toBoard(const FileCoordinateMap& map, bool relative) const;
};

// A polygon path (routed wires only). It has no board shape.
class FilePolygonPath final : public FilePathBase {
public:
    FilePolygonPath(FileLayerPtr layer, double width, std::vector<double> coordinates)
        : FilePathBase(std::move(layer), width, std::move(coordinates)) {}

    static FileShapePtr read(const FileLayerStructure* layers, TokenSource& tokens);

    geometry::ShapePtr toBoardShape(const FileCoordinateMap& map) const override;
    geometry::ShapePtr toBoardShapeRelative(const FileCoordinateMap& map) const override;
    void write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const override;
    void writeIntegers(const geometry::IdentifierWriter& identifiers,
                       geometry::ScopedTextWriter& writer) const override;
};

} // namespace marrowick::designfile
