// hosttool fenmarch: the outline kernel of the design basics library.

#include "tools/hosttool/CommandGroups.h"

#include <ostream>

namespace marrowick::hosttool {

const std::string_view kFenmarchUsage = "fenmarch measure FILE [--points FILE]\n"
                                        "fenmarch flatten FILE [--records]";

int RunFenmarchCommands(const std::vector<std::string>& args, HostStreams& streams) {
    static const CommandGroup* self = [] {
        for (const CommandGroup& g : CommandGroups())
            if (g.name == "fenmarch") return &g;
        return static_cast<const CommandGroup*>(nullptr);
    }();
    streams.err << "hosttool fenmarch: not built yet\n";
    return Usage(self, streams);
}

} // namespace marrowick::hosttool
