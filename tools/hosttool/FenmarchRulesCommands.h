#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

// hosttool fenmarch's routing-rule subcommands on a board in the JSON host
// form.
namespace marrowick::hosttool {

//   diff-pairs DESIGN
int RunDiffPairs(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
