#pragma once

#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// hosttool caddlestone library make|dump; args begin with "library".
int RunCaddlestoneLibrary(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);
// hosttool caddlestone design [--design pcb|scm] SCRIPT.json; args begin
// with "design".
int RunCaddlestoneDesign(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
