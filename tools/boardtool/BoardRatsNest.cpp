/*
 * Reads a design through a window-less board controller and reports its open connections. The
 * copper areas are switched to the form used for counting before the rats nest is computed, and
 * the air lines are then tallied per net. JsonWriter makes the flat fields, and the per-net object
 * is spliced into its text afterwards.
 */
#include "tools/boardtool/BoardRatsNest.h"

#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/RatsNest.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/HeadlessController.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

namespace marrowick::tools {

bool BoardRatsNest::run(const std::string& path, std::string& json, std::ostream& messages) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        json = DesignLoad::failure(path + ": cannot open: " + std::strerror(errno));
        return false;
    }
    HeadlessController headless;
    interaction::BoardController& controller = headless.controller;
    // Starts as an error, so a step that ends before the assignment is not taken for a good read.
    designfile::DesignReadResult result = designfile::DesignReadResult::READ_ERROR;
    std::string lastMessage;
    DesignLoad::relayed(messages, lastMessage, [&] {
        result = controller.readDesign(&input, path, nullptr, nullptr, board::DiagnosticsLevel::QUIET);
        // The step reports true whatever the read gave; success is judged from result below.
        return true;
    });
    if (result != designfile::DesignReadResult::READ_OK) {
        json = DesignLoad::failure(lastMessage.empty() ? std::string(designfile::name(result)) : lastMessage);
        return false;
    }
    // Counted as the routed board is counted at the end of a run: the
    // planes as the host pours them, without their narrow necks.
    controller.sharedBoard()->forEachItem([](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setDropsNarrowNecks(true);
    });
    const std::shared_ptr<interaction::RatsNest> nest = controller.recomputeRatsNest();
    std::map<std::string, int> perNet;
    // A net enters the map with its first air line, so fully connected nets do not appear, and the
    // map keeps the names sorted.
    for (const interaction::OpenConnectionLine& line : nest->allAirLines()) ++perNet[line.netName()];
    std::string nets = "{";
    for (const auto& [name, count] : perNet) {
        // A size above 1 means an entry already follows the brace, so the comma falls between
        // entries: {"A":2,"B":1}.
        if (nets.size() > 1) nets += ",";
        nets += JsonWriter::quote(name) + ":" + std::to_string(count);
    }
    nets += "}";
    json = JsonWriter()
               .field("ok", true)
               .field("incomplete", nest->openConnectionCount())
               .field("length_violations", nest->lengthViolationCount())
               .text();
    // The object goes in just before the closing brace, which must be the last character of the
    // text. The leading comma relies on at least one field standing before it.
    json.insert(json.size() - 1, ",\"open_connections\":" + nets);
    return true;
}

} // namespace marrowick::tools
