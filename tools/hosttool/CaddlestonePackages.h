#pragma once

#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// hosttool caddlestone packages read|write|lookup; args begin with "packages".
int RunCaddlestonePackages(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
