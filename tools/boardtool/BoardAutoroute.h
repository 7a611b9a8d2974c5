#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::tools {

// `boardtool autoroute DESIGN OUT [--settings FILE] [--stop-file F]
// [--result R]`: the routing of the whole board on the board controller's
// worker thread with a window-less view, the board written as the design
// text OUT. --settings reads a routing-job settings file first. --stop-file
// makes it a run driven by a calling program: the stop marker is "F exists",
// the routing result is written as R.intermediate after every pass and as R
// at the end (with --result), and the run closes the view. One line of JSON
// with the figures of `boardtool route`.
class BoardAutoroute {
public:
    struct Options {
        std::optional<std::string> settingsPath;
        std::optional<std::string> stopFile;
        std::optional<std::string> resultPath;
    };

    static bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
    static bool run(const std::string& designPath, const std::string& outPath, const Options& options,
                    std::string& json, std::ostream& messages);
};

} // namespace marrowick::tools
