#pragma once

#include <iosfwd>
#include <string>

namespace marrowick::tools {

// `boardtool ratsnest DESIGN`: a board controller reads the design (as the
// board window does) and reports its rats nest, with the planes as the host
// pours them (as `boardtool route` counts at its end), in one line of JSON:
// "incomplete" (open connections of all nets), "length_violations" (nets too
// long or too short) and "open_connections" (per net name with at least one
// open connection, in name order).
class BoardRatsNest {
public:
    static bool run(const std::string& path, std::string& json, std::ostream& messages);
};

} // namespace marrowick::tools
