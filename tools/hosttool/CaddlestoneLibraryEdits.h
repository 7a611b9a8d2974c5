#pragma once

#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// hosttool caddlestone copy parts|symbols SOURCE... --to LIBRARY [--answers
// yes|no|cancel|yes-all|no-all,...]; args begin with "copy".
int RunCaddlestoneCopy(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);
// hosttool caddlestone edit part|symbol NAME [--class KEY]; args begin with
// "edit".
int RunCaddlestoneEdit(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
