#pragma once

#include "router/designfile/BoardReadTarget.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace marrowick::designfile {
struct DesignRecords;
}

namespace marrowick::tools {

// What the subcommands of boardtool share: a design read into a real
// board, messages passed on, failures as one line of JSON.
class DesignLoad {
public:
    // Reads the design file into the target; the messages of the read go to
    // `messages`. False with the error text (the last message, or why the
    // file could not be opened) when no board was made.
    static bool load(const std::string& path, designfile::BoardReadTarget& target, std::string& error,
                     std::ostream& messages);
    // With `records`, the records the board was built from are kept there.
    static bool load(std::istream& input, const std::string& name, designfile::BoardReadTarget& target,
                     std::string& error, std::ostream& messages, designfile::DesignRecords* records = nullptr);
    // Runs the step with every diagnostic line passed to `messages`; the
    // last line goes to lastMessage.
    static bool relayed(std::ostream& messages, std::string& lastMessage, const std::function<bool()>& step);

    static std::string failure(const std::string& message);
    static std::string success();
};

} // namespace marrowick::tools
