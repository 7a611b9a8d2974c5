#pragma once

#include "router/designfile/FileShape.h"

#include <array>

namespace marrowick::designfile {

// A rectangle given by two opposite corners, in either order.
class FileRectangle final : public FileShape {
public:
    FileRectangle(FileLayerPtr layer, std::array<double, 4> coordinates)
        : FileShape(std::move(layer)), coordinates_(coordinates) {}

    // x1, y1, x2, y2.
    const std::array<double, 4>& coordinates() const { return coordinates_; }

    // After the rectangle keyword: the layer and exactly four numbers.
    static FileShapePtr read(const FileLayerStructure* layers, TokenSource& tokens);

    FileBox boundingBox() const override;
    geometry::ShapePtr toBoardShape(const FileCoordinateMap& map) const override;
    geometry::ShapePtr toBoardShapeRelative(const FileCoordinateMap& map) const override;
    void write(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer) const override;
    void writeIntegers(const geometry::IdentifierWriter& identifiers,
                       geometry::ScopedTextWriter& writer) const override;

private:
    geometry::ShapePtr toBoard(const FileCoordinateMap& map, bool relative) const;
    void writeValues(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer,
                     bool integers) const;

    std::array<double, 4> coordinates_;
};

} // namespace marrowick::designfile
