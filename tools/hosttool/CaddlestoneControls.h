#pragma once

#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// hosttool caddlestone controls fill KIND ...; args begin with "controls".
int RunCaddlestoneControls(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
