#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::hosttool {

// Exit codes, the same for every group.
enum ExitCode : int {
    kDone = 0,      // the operation finished
    kFailed = 1,    // the operation failed; the messages say why
    kBadInput = 2,  // a command line the tool does not take, or a file it cannot read
    kDeclined = 3,  // a plug-in does not take the file
    kCancelled = 4, // a job stopped before its end, nothing written
};

// Where a group writes: results (JSON) to out, messages to err.
struct HostStreams {
    std::ostream& out;
    std::ostream& err;
};

// One subcommand group: `hosttool NAME ARGS...`. run gets the arguments
// after the group's name.
struct CommandGroup {
    std::string_view name;
    int (*run)(const std::vector<std::string>& args, HostStreams& streams);
    std::string_view usage; // lines without the leading "hosttool "
};

// The groups, one per library; each lives in its own source file.
std::span<const CommandGroup> CommandGroups();

// The whole tool: args are the words after the program's name.
int RunHostTool(const std::vector<std::string>& args, HostStreams& streams);

// Prints the usage of one group (or of all when group is null) to err and
// answers kBadInput.
int Usage(const CommandGroup* group, HostStreams& streams);

} // namespace marrowick::hosttool
