#pragma once

#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// hosttool caddlestone dialog NAME [options] --actions ACTIONS.json; args
// begin with "dialog".
int RunCaddlestoneDialog(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
