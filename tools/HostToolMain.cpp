// hosttool: the command-line stand-in for the host suite. It loads the
// suite's libraries and plug-ins by file name, as the host does, and runs one
// subcommand group per library (see tools/hosttool/README.md).

#include "tools/hosttool/HostTool.h"

#include <iostream>

int main(int argc, char** argv) {
    marrowick::hosttool::HostStreams streams{std::cout, std::cerr};
    const int code = marrowick::hosttool::RunHostTool(std::vector<std::string>(argv + 1, argv + argc), streams);
    std::cout.flush();
    return code;
}
