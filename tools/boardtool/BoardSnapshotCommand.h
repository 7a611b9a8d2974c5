#pragma once

#include <iosfwd>
#include <string>

namespace marrowick::tools {

// `boardtool snapshot IN OUT`: IN is a design text or a board snapshot (told
// apart by the snapshot's header), read through a board controller as the
// program reads it; OUT receives the design text when its name ends in
// ".dsn", the board snapshot otherwise.
class BoardSnapshotCommand {
public:
    // One line of JSON: "ok", and "error" when a step failed.
    static bool run(const std::string& inPath, const std::string& outPath, std::string& json,
                    std::ostream& messages);
};

} // namespace marrowick::tools
