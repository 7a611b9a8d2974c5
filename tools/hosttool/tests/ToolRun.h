#pragma once

#include "tools/hosttool/HostTool.h"

#include <sstream>
#include <string>
#include <vector>

namespace marrowick::hosttool {

// One run of the tool with its streams captured.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    HostStreams streams{out, err};
    ToolRun run;
    run.code = RunHostTool(args, streams);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace marrowick::hosttool
