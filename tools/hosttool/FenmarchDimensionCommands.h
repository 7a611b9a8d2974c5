#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

// hosttool fenmarch dimension: dimensions tied to the outlines of an
// outlines document, worked out again after the outlines moved.
namespace marrowick::hosttool {

//   dimension FILE --kind horizontal|vertical|radial --shift DX DY
int RunDimension(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
