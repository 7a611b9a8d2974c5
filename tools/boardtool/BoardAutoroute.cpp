/*
 * Routes a board from the command line through the interactive controller and its worker thread,
 * and reports the outcome as one JSON line. The arguments are parsed into options first; the run
 * then loads the design, applies the settings, starts the worker and waits for it. Only after that
 * are the design written and the board measured, because the worker owns the board while it runs.
 * The calling thread plays the part of the event thread, so whatever the run posts waits until the
 * worker has been joined.
 */
#include "tools/boardtool/BoardAutoroute.h"

#include "router/board/RouterBoard.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RoutingJobSettingsFile.h"
#include "router/interaction/RoutingWorkerThread.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/BoardRoute.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/HeadlessController.h"
#include "tools/boardtool/JsonWriter.h"

#include <filesystem>
#include <fstream>

namespace marrowick::tools {

// Every option takes exactly one value, and a repeated option keeps the last one. On an error the
// options read so far stay filled in, so the caller must not use them after false.
bool BoardAutoroute::parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Picks the field the value belongs in; a null pointer marks an unknown name.
        std::optional<std::string>* target = option == "--settings"    ? &options.settingsPath
                                             : option == "--stop-file" ? &options.stopFile
                                             : option == "--result"    ? &options.resultPath
                                                                       : nullptr;
        if (target == nullptr) {
            error = "unknown option " + option;
            return false;
        }
        // Tested before the index moves on, so an option at the very end is never read past the
        // list. An empty value is refused as well.
        if (i + 1 == args.size() || args[i + 1].empty()) {
            error = option + " needs a value";
            return false;
        }
        *target = args[++i];
    }
    return true;
}

// Returns true only if everything asked for was written. The early failures leave their own JSON
// in the output argument, so the caller can print it in either case.
bool BoardAutoroute::run(const std::string& designPath, const std::string& outPath, const Options& options,
                         std::string& json, std::ostream& messages) {
    HeadlessController headless;
    interaction::BoardController& controller = headless.controller;
    if (!headless.readDesign(designPath, json, messages)) return false;
    std::string error;
    // A reference into the controller's own settings: the changes below reach the run without
    // being handed back, but must be made before it starts.
    board::RoutingJobSettings& job = controller.getSettings()->routingJob();
    if (options.settingsPath && !interaction::RoutingJobSettingsFile::readFromText(job, *options.settingsPath)) {
        json = DesignLoad::failure(*options.settingsPath + ": cannot read the settings");
        return false;
    }
    const std::string designFile = std::filesystem::path(designPath).filename().string();
    bool resultWritten = false;
    if (options.stopFile) {
        // Set after the settings file has been read, so these two values win over whatever the
        // file says.
        job.setHostMonitored(true);
        job.setIntermediateExport(true);
        // The marker is set as soon as the file can be opened; its content is not read.
        headless.view.setStopMarker([file = *options.stopFile] { return std::ifstream(file).is_open(); });
        if (options.resultPath) {
            // Both come from the worker, which may write the result while
            // it owns the board.
            const auto writeResult = [&controller, designFile](const std::string& path) {
                return designfile::ReplacingFileWriter::write(path, [&](std::ostream& out) {
                    return controller.writeRoutingResult(designFile, &out);
                });
            };
            headless.view.setIntermediateResultWriter(
                [writeResult, path = *options.resultPath + ".intermediate"] { writeResult(path); });
            // The flag is written from the worker through a reference and read here only after the
            // join. If the worker never calls this writer, it stays false and the command fails.
            headless.view.setFinalResultWriter(
                [writeResult, &resultWritten, path = *options.resultPath] { resultWritten = writeResult(path); });
        }
    }

    // Counted before the run changes the board, so the report can set it against the connections
    // still open afterwards.
    const int connections = BoardRoute::incompleteConnections(*controller.getBoard());
    DesignLoad::relayed(messages, error, [&] {
        if (!controller.autorouteBoard()) return false;
        // This thread is the event thread: it waits for the run and then
        // runs what the run posted (the pass number, the close).
        controller.joinWorker();
        // Must come after the join: by then the worker can post nothing more, so one pass covers
        // the whole run, and the closed state reported below is up to date.
        headless.view.runPosted();
        return true;
    });
    const auto* worker = dynamic_cast<const interaction::RoutingWorkerThread*>(controller.worker());
    // Without a stop file no writer was installed, so the result is written here, once the worker
    // is done with the board.
    if (options.resultPath && !options.stopFile)
        resultWritten = designfile::ReplacingFileWriter::write(*options.resultPath, [&](std::ostream& out) {
            return controller.writeRoutingResult(designFile, &out);
        });
    bool written = false;
    DesignLoad::relayed(messages, error, [&] {
        written = controller.writeDesignFile(outPath, BoardCommands::designName(designPath));
        return written;
    });
    const board::RouterBoard& board = *controller.getBoard();
    JsonWriter out;
    out.field("connections", connections)
        .field("unrouted", BoardRoute::incompleteConnections(board))
        .field("vias", static_cast<int>(board.allVias().size()))
        .field("trace_length", BoardRoute::traceLengthInDesignUnit(board), 3)
        .field("clearance_violations", BoardRoute::clearanceViolations(board))
        .field("passes", worker != nullptr ? worker->outcome().passes : 0)
        .field("stopped", worker != nullptr && worker->outcome().stopped)
        .field("closed", headless.view.closed());
    if (options.resultPath) out.field("result_written", resultWritten);
    // Open connections and clearance violations are reported but do not count as failure: 12
    // connections with 3 still unrouted gives true if the files were written. A missing worker
    // does fail the command.
    const bool ok = written && worker != nullptr && (!options.resultPath || resultWritten);
    out.field("ok", ok);
    // Uses the relayed message if there is one, otherwise names the output file, so a design that
    // was not written always comes with an error text.
    if (!written) out.field("error", error.empty() ? outPath + ": not written" : error);
    json = out.text();
    return ok;
}

} // namespace marrowick::tools
