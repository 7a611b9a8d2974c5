#pragma once

#include "tools/hosttool/HostTool.h"

// The entry of each library's group, defined in the group's own source file
// (FenmarchCommands.cpp, ...). Each group declares its two lines here.

namespace marrowick::hosttool {

int RunFenmarchCommands(const std::vector<std::string>& args, HostStreams& streams);
extern const std::string_view kFenmarchUsage;

int RunCaddlestoneCommands(const std::vector<std::string>& args, HostStreams& streams);
extern const std::string_view kCaddlestoneUsage;

int RunImportCommands(const std::vector<std::string>& args, HostStreams& streams);
extern const std::string_view kImportUsage;
int RunOrliskCommands(const std::vector<std::string>& args, HostStreams& streams);
extern const std::string_view kOrliskUsage;
int RunTovebrandCommands(const std::vector<std::string>& args, HostStreams& streams);
extern const std::string_view kTovebrandUsage;

} // namespace marrowick::hosttool
