#pragma once

#include "router/designfile/FileShape.h"

#include <vector>

namespace marrowick::designfile {

// A closed polygon given by its corners.
class FilePolygon final : public FileShape {
public:
    FilePolygon(FileLayerPtr layer, std::vector<double> coordinates)
        : FileShape(std::move(layer)), coordinates_(std::move(coordinates)) {}

    // x and y alternating.
    const std::vector<double>& coordinates() const { return coordinates_; }

    // After the polygon keyword: the layer, one value that is not used (an
    // aperture width), then the corners.
    static FileShapePtr read(const FileLayerStructure* layers, TokenSource& tokens);

    FileBox boundingBox() const override;
    geometry::ShapePtr toBoardShape(const FileCoordinateMap& map) const override;
    geometry::ShapePtr toBoardShapeRelative(const FileCoordinateMap& map) const override;
    void write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const override;
    void writeIntegers(const geometry::IdentifierWriter& identifiers,
                       geometry::ScopedTextWriter& writer) const override;

private:
    geometry::ShapePtr toBoard(const FileCoordinateMap& map, bool relative) const;

    std::vector<double> coordinates_;
};

} // namespace marrowick::designfile
