#pragma once

#include "tools/hosttool/HostTool.h"

#include <string>
#include <vector>

// hosttool fenmarch's clearance subcommands: outlines of the pads, tracks
// and thermal reliefs of a board in the JSON host form, built by the
// library's clearance functions.
namespace marrowick::hosttool {

// Shared by the group's source files (FenmarchCommands.cpp): the group, a
// number to a thousandth, a whole number of the command line within 32 bits.
const CommandGroup* FenmarchGroup();
double Thousandths(double d);
bool ParseLong(const std::string& text, long& value);

//   pad-outline DESIGN [--grow N]
int RunPadOutline(const std::vector<std::string>& args, HostStreams& streams);
//   track-outline DESIGN
int RunTrackOutline(const std::vector<std::string>& args, HostStreams& streams);
//   thermal-gaps DESIGN --gap G --spoke W --count N --angle A [--follow]
int RunThermalGaps(const std::vector<std::string>& args, HostStreams& streams);

} // namespace marrowick::hosttool
