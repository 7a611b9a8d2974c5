#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace marrowick::tools {

// `boardtool replay DESIGN LOG OUT`: reads the design through a board
// controller, replays the action log on it and writes the board as the
// design text OUT (through a temporary file renamed on success). One line of
// JSON: the keywords replayed, those that failed, whether the replay ended
// early, the incomplete connections afterwards, and "ok" (everything
// replayed and the design written).
//
// The replay runs on the controller's worker thread. With a stop file the
// replay stops at its next keyword once the file exists.
class BoardReplay {
public:
    static bool run(const std::string& designPath, const std::string& logPath, const std::string& outPath,
                    std::string& json, std::ostream& messages,
                    const std::optional<std::string>& stopFile = std::nullopt);
};

} // namespace marrowick::tools
