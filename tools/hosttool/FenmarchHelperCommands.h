#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

// hosttool fenmarch's design-helper subcommands (the rest of the group is in
// FenmarchCommands.cpp).
namespace marrowick::hosttool {

//   colour-bands --name R1 --value TEXT [--tolerance TEXT] [--five]
int RunColourBands(const std::vector<std::string>& args, HostStreams& streams);
//   bridge NAME [--design pcb|scm|none] ARG...
int RunBridge(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
