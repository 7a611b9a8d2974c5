#pragma once

#include <iosfwd>
#include <string>

namespace marrowick::tools {

// `boardtool roundtrip IN OUT`: reads IN, writes it to OUT, reads OUT again
// and writes that board once more (in memory). The round trip holds when
// the two written texts are identical and the board read back from OUT
// sums up (boardtool stats) exactly as the board read from IN, but for the
// wire entries of the files (the traces of the boards must agree).
class BoardRoundTrip {
public:
    // One line of JSON: "ok", "identical", "counts_equal", and "error" when
    // a step failed. True when every step ran and both checks hold.
    static bool run(const std::string& inPath, const std::string& outPath, std::string& json,
                    std::ostream& messages);
};

} // namespace marrowick::tools
