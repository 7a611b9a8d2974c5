/*
 * Reads a board in one of two forms and writes it out in one of two, so it converts either way or
 * rewrites a file in its own form. The input's bytes pick the reader and the output's name picks
 * the writer, independently of each other. One controller holds the board between the two steps.
 * Both steps run under DesignLoad::relayed, whose last message becomes the error text if the step
 * fails.
 */
#include "tools/boardtool/BoardSnapshotCommand.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/SnapshotFile.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/HeadlessController.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace marrowick::tools {

bool BoardSnapshotCommand::run(const std::string& inPath, const std::string& outPath, std::string& json,
                               std::ostream& messages) {
    std::ifstream input(inPath, std::ios::binary);
    if (!input) {
        json = DesignLoad::failure(inPath + ": cannot open: " + std::strerror(errno));
        return false;
    }
    // The whole input is held in memory because it is needed twice: str() hands the format test a
    // copy and leaves the read position at the start for the controller.
    std::istringstream bytes(std::string{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()});
    const bool fromSnapshot = interaction::SnapshotFile::isSnapshot(bytes.str());
    const bool toDesign = outPath.ends_with(".dsn");
    // A snapshot keeps the name of the design it was saved from.
    std::string designName = BoardCommands::designName(inPath);

    HeadlessController headless;
    interaction::BoardController& controller = headless.controller;
    std::string error;
    const bool read = DesignLoad::relayed(messages, error, [&] {
        if (fromSnapshot) {
            interaction::SnapshotReadResult result =
                controller.readSnapshot(&bytes, inPath, nullptr, nullptr, board::DiagnosticsLevel::QUIET);
            designName = std::move(result.designName);
            return result.ok;
        }
        return controller.readDesign(&bytes, inPath, nullptr, nullptr, board::DiagnosticsLevel::QUIET) ==
               designfile::DesignReadResult::READ_OK;
    });
    if (!read) {
        json = DesignLoad::failure(error.empty() ? inPath + ": no board read" : error);
        return false;
    }
    // relayed overwrites error here, so a message left by a successful read cannot be reported as
    // the reason for a failed write.
    const bool written = DesignLoad::relayed(messages, error, [&] {
        return toDesign ? controller.writeDesignFile(outPath, designName)
                        : controller.writeSnapshotFile(outPath, designName);
    });
    json = written ? DesignLoad::success() : DesignLoad::failure(error.empty() ? outPath + ": not written" : error);
    return written;
}

} // namespace marrowick::tools
