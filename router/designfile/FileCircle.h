#pragma once

#include "router/designfile/FileShape.h"

#include <array>

namespace marrowick::designfile {

// A circle: its diameter and centre.
class FileCircle final : public FileShape {
public:
    FileCircle(FileLayerPtr layer, std::array<double, 3> coordinates)
        : FileShape(std::move(layer)), coordinates_(coordinates) {}

    // Diameter, centre x, centre y.
    const std::array<double, 3>& coordinates() const { return coordinates_; }

    // After the circle keyword: the layer and one to three numbers (a
    // missing centre is the origin).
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

    std::array<double, 3> coordinates_;
};

} // namespace marrowick::designfile
