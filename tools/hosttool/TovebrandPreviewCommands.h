#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

namespace marrowick::hosttool {

// hosttool tovebrand: the 3D preview in the host's MDI window (a design,
// or a library footprint) and the library pane's STEP model preview.
int RunTovebrandView(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);
int RunTovebrandModelPreview(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group);

} // namespace marrowick::hosttool
