#pragma once

#include <iosfwd>
#include <string>

namespace marrowick::tools {

// `boardtool stats FILE`: reads a design file and sums it up in one line of
// JSON: "ok", the error message when the read failed, the layer count, the
// keepout count, the bounding box of the board outline in board units, and
// the counts of components, pins, nets, padstacks, packages, wires and vias
// of the board the design builds.
class BoardStats {
public:
    // The JSON line for the file; the messages of the read go to `messages`,
    // one per line. True when the design was read.
    static bool run(const std::string& path, std::string& json, std::ostream& messages);
    // The same for a design read from a stream under a file name.
    static bool run(std::istream& input, const std::string& name, std::string& json, std::ostream& messages);
};

} // namespace marrowick::tools
