#pragma once

#include "router/designfile/records/FileCoordinateMap.h"

#include "router/geometry/AxisBox.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace marrowick::tools {

// `boardtool stats FILE`: reads a design file and sums it up in one line of
// JSON: "ok", the error message when the read failed, the layer count, the
// keepout count, the bounding box of the board outline in board units, the
// counts of components, pins, nets, padstacks, packages and vias of the
// board the design builds, "wires", the wire entries of the file, and
// "traces", the traces the board keeps of them once touching wires are
// joined.
class BoardStats {
public:
    // What the board built from a design is made of.
    struct BoardCounts {
        std::int64_t layers = 0;
        std::int64_t keepouts = 0;
        geometry::AxisBox outlineBox = geometry::AxisBox::EMPTY;
        std::int64_t components = 0;
        std::int64_t pins = 0;
        std::int64_t nets = 0;
        std::int64_t padstacks = 0;
        std::int64_t packages = 0;
        std::int64_t traces = 0;
        std::int64_t vias = 0;
        bool operator==(const BoardCounts&) const = default;
    };
    struct Counts {
        BoardCounts board;
        // Wire entries of the file: a written board has fewer when the
        // board joined wires, so they are not part of the board's counts.
        std::int64_t wireEntries = 0;
        // board = (file - offset) * scale: what a script needs to write an
        // action log in board coordinates.
        designfile::FileCoordinateMap coordinateMap;
    };

    // The JSON line for the file; the messages of the read go to `messages`,
    // one per line. True when the design was read.
    static bool run(const std::string& path, std::string& json, std::ostream& messages);
    // The same for a design read from a stream under a file name.
    static bool run(std::istream& input, const std::string& name, std::string& json, std::ostream& messages);
    // The counts of the file; false with the JSON of the failure in `json`.
    static bool count(const std::string& path, Counts& counts, std::string& json, std::ostream& messages);
    static bool count(std::istream& input, const std::string& name, Counts& counts, std::string& json,
                      std::ostream& messages);
    static std::string json(const Counts& counts);
};

} // namespace marrowick::tools
