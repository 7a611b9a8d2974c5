/*
 * Loads a design into a target and turns diagnostics into an error text for the caller. A relay
 * takes over the diagnostic sink while a step runs, copying lines to the caller's stream and
 * remembering the last one. load runs its parsing inside relayed and judges the outcome afterwards
 * from the result code and the board. The sink is shared state, so relays have to end in the
 * reverse order of their start.
 */
#include "tools/boardtool/DesignLoad.h"

#include "router/designfile/DesignRecords.h"
#include "router/designfile/DesignScanError.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/geometry/Diagnostics.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace marrowick::tools {

namespace {

// Passes every diagnostic line to a stream and keeps the last one.
class MessageRelay {
public:
    // The installed sink captures this, so the relay must stay at one address while it is active;
    // that is why copying is deleted. The line arrives as a view and is copied into last_ to
    // outlive the call.
    explicit MessageRelay(std::ostream& out) : out_(out) {
        previous_ = geometry::Diagnostics::exchangeSink([this](std::string_view line) {
            out_ << line << '\n';
            last_.assign(line);
        });
    }
    ~MessageRelay() { geometry::Diagnostics::exchangeSink(std::move(previous_)); }
    MessageRelay(const MessageRelay&) = delete;
    MessageRelay& operator=(const MessageRelay&) = delete;

    const std::string& last() const { return last_; }

private:
    std::ostream& out_;
    std::string last_;
    geometry::Diagnostics::Sink previous_;
};

} // namespace

std::string DesignLoad::failure(const std::string& message) {
    return JsonWriter().field("ok", false).field("error", message).text();
}

std::string DesignLoad::success() { return JsonWriter().field("ok", true).text(); }

// The relay is a local, so the previous sink comes back even if the step throws; lastMessage is
// then left unchanged.
bool DesignLoad::relayed(std::ostream& messages, std::string& lastMessage, const std::function<bool()>& step) {
    MessageRelay relay(messages);
    const bool ok = step();
    lastMessage = relay.last();
    return ok;
}

bool DesignLoad::load(const std::string& path, designfile::BoardReadTarget& target, std::string& error,
                      std::ostream& messages) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    return load(input, path, target, error, messages);
}

bool DesignLoad::load(std::istream& input, const std::string& name, designfile::BoardReadTarget& target,
                      std::string& error, std::ostream& messages, designfile::DesignRecords* records) {
    // This starting value stands when the records cannot be read and build is never reached.
    designfile::DesignReadResult result = designfile::DesignReadResult::READ_ERROR;
    std::string lastMessage;
    relayed(messages, lastMessage, [&] {
        if (!records) {
            result = designfile::DesignTextFile::read(input, name, target);
            return true;
        }
        try {
            designfile::DesignScanner scanner(input, name);
            if (!designfile::DesignTextFile::readRecords(scanner, *records)) return true;
        } catch (const designfile::DesignScanError& scanError) {
            // Sent through the sink while the relay is still active, so the scanner's reason
            // becomes lastMessage and thus the error text.
            geometry::Diagnostics::line(scanError.what());
            return true;
        }
        result = designfile::DesignTextFile::build(*records, target, nullptr, nullptr,
                                                   board::DiagnosticsLevel::QUIET);
        return true;
    });
    if (result == designfile::DesignReadResult::READ_OK && target.board()) return true;
    error = lastMessage.empty() ? name + ": " + std::string(designfile::name(result)) : lastMessage;
    return false;
}

} // namespace marrowick::tools
