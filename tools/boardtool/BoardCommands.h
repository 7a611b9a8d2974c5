#pragma once

#include <iosfwd>
#include <string>

namespace marrowick::tools {

// The boardtool subcommands that write files: each reads the design into a
// real board, writes its output through a temporary file renamed on
// success, and sums up in one line of JSON ("ok", and "error" when not).
class BoardCommands {
public:
    // `result-to-commands RESULT DESIGN OUT`: the command text of a routing
    // result, with what the result does not hold taken from the design.
    static bool resultToCommands(const std::string& resultPath, const std::string& designPath,
                                 const std::string& outPath, std::string& json, std::ostream& messages);
    // `rules-write DESIGN RULES`: the design's rule set file.
    static bool rulesWrite(const std::string& designPath, const std::string& rulesPath, std::string& json,
                           std::ostream& messages);
    // `rules-read DESIGN RULES OUT`: the rule set file applied to the design,
    // written as the design file OUT.
    static bool rulesRead(const std::string& designPath, const std::string& rulesPath, const std::string& outPath,
                          std::string& json, std::ostream& messages);

    // The name a rule set file's header gives the design: the design file's
    // name without folder and suffix.
    static std::string designName(const std::string& designPath);
};

} // namespace marrowick::tools
