#include "router/interaction/BoardSnapshot.h"

#include "router/board/RouterBoard.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignTextFile.h"
#include "router/interaction/SnapshotFile.h"

#include <exception>
#include <sstream>

namespace marrowick::interaction {

bool BoardSnapshot::write(const board::RouterBoard& board, const board::RoutingJobSettings* job,
                          std::string_view designName, SnapshotOutput& out) {
    std::ostringstream text;
    if (!designfile::DesignTextFile::write(text, board, job, designName)) return false;
    out.writeText(designName);
    out.writeText(text.str());
    return true;
}

BoardSnapshot::ReadBoard BoardSnapshot::read(SnapshotInput& in, std::shared_ptr<board::BoardObserver> observer,
                                             std::shared_ptr<board::ItemIdSource> idSource,
                                             board::DiagnosticsLevel level) {
    std::string designName = in.readText();
    const std::size_t textStart = in.offset();
    std::istringstream text(in.readText());
    designfile::BoardReadTarget target;
    designfile::DesignReadResult result = designfile::DesignReadResult::READ_ERROR;
    std::string reason;
    try {
        result = designfile::DesignTextFile::read(text, in.name(), target, std::move(observer), std::move(idSource),
                                                  level);
    } catch (const std::exception& e) {
        reason = std::string(": ") + e.what();
    }
    if (result != designfile::DesignReadResult::READ_OK || !target.hasBoard())
        in.fail("the board's design text from byte " + std::to_string(textStart) + " does not read" + reason);
    return {target.sharedBoard(), std::move(designName)};
}

} // namespace marrowick::interaction
