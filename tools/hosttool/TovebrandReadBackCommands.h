#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

namespace marrowick::hosttool {

// hosttool tovebrand: reading STEP back into a PCB design in the JSON host
// form (board outline import, component heights, back-annotation).
int RunTovebrandImportBoard(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);
int RunTovebrandHeights(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);
int RunTovebrandBackAnnotate(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
