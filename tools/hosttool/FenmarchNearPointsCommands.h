#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

// hosttool fenmarch's measuring subcommands on a board in the JSON host
// form: the nearest points of close items of different nets, and the
// pieces of track and pad outlines against rule check areas.
namespace marrowick::hosttool {

//   near-points DESIGN [--layer L] [--within D]
int RunNearPoints(const std::vector<std::string>& args, HostStreams& streams);
//   drc-areas DESIGN
int RunDrcAreas(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
