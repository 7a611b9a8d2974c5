/*
 * Hands a command line to one of the subcommand groups held in a constant table. RunHostTool lets
 * ApplyToolOptions work on its own copy of the words, then matches the first word left against the
 * group names and passes the rest to that group's run, whose exit code it returns. No words, or an
 * unknown group, end in the usage lines of all the groups and kBadInput.
 */
#include "tools/hosttool/HostTool.h"

#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/CommandGroups.h"

#include <ostream>

namespace marrowick::hosttool {

namespace {

// One line per library; a library's issue adds its group here.
const CommandGroup kGroups[] = {
    {"fenmarch", &RunFenmarchCommands, kFenmarchUsage},
    {"caddlestone", &RunCaddlestoneCommands, kCaddlestoneUsage},
    {"import", &RunImportCommands, kImportUsage},
    {"orlisk", &RunOrliskCommands, kOrliskUsage},
    {"tovebrand", &RunTovebrandCommands, kTovebrandUsage},
};

void PrintUsage(const CommandGroup& group, std::ostream& err) {
    std::string_view usage = group.usage;
    while (!usage.empty()) {
        const auto end = usage.find('\n');
        err << "usage: hosttool " << usage.substr(0, end) << '\n';
        // The last usage line has no newline, so end is npos there: substr(0, end) took all that
        // was left, and the empty view ends the loop.
        usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
    }
}

} // namespace

std::span<const CommandGroup> CommandGroups() {
    return kGroups;
}

int Usage(const CommandGroup* group, HostStreams& streams) {
    if (group) {
        PrintUsage(*group, streams.err);
    } else {
        for (const CommandGroup& g : kGroups) PrintUsage(g, streams.err);
    }
    return kBadInput;
}

int RunHostTool(const std::vector<std::string>& toolArgs, HostStreams& streams) {
    std::vector<std::string> args = toolArgs;
    if (const int code = ApplyToolOptions(args, streams); code != kDone) return code;
    if (!args.empty()) {
        for (const CommandGroup& group : kGroups) {
            if (group.name == args.front()) {
                return group.run(std::vector<std::string>(args.begin() + 1, args.end()), streams);
            }
        }
        streams.err << "hosttool: unknown group '" << args.front() << "'\n";
    }
    return Usage(nullptr, streams);
}

} // namespace marrowick::hosttool
