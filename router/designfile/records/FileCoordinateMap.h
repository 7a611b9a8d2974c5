#pragma once

namespace marrowick::designfile {

// The scale and offsets between the units of a design file and board units:
// board = (file - offset) * scale. The board keeps the map of the design it
// was read from and hands it back to the writers; a board without a design
// file has the identity map.
struct FileCoordinateMap {
    double scale = 1.0;   // board units per file unit
    double offsetX = 0.0; // file units
    double offsetY = 0.0; // file units

    constexpr FileCoordinateMap() = default;
    constexpr FileCoordinateMap(double scale, double offsetX, double offsetY)
        : scale(scale), offsetX(offsetX), offsetY(offsetY) {}

    static constexpr FileCoordinateMap identity() { return {}; }

    friend constexpr bool operator==(const FileCoordinateMap&, const FileCoordinateMap&) = default;
};

} // namespace marrowick::designfile
