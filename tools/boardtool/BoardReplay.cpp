/*
 * Replays an action log on a design held by a window-less controller, then writes the board and
 * reports how the replay went. The calling thread acts as the event thread while the controller's
 * worker does the replay, and it reads the outcome only after joining that worker. A replay with
 * failed keywords or an early end still has its board written; it only turns "ok" and the return
 * value false.
 */
#include "tools/boardtool/BoardReplay.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/RatsNest.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/HeadlessController.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace marrowick::tools {

bool BoardReplay::run(const std::string& designPath, const std::string& logPath, const std::string& outPath,
                      std::string& json, std::ostream& messages, const std::optional<std::string>& stopFile) {
    // Opened before the design is read, so a wrong log path fails early. The stream is on the heap
    // because its ownership moves to the replay.
    auto log = std::make_unique<std::ifstream>(logPath, std::ios::binary);
    if (!*log) {
        json = DesignLoad::failure(logPath + ": cannot open: " + std::strerror(errno));
        return false;
    }
    HeadlessController headless;
    interaction::BoardController& controller = headless.controller;
    if (!headless.readDesign(designPath, json, messages)) return false;
    std::string error;
    std::optional<interaction::ReplayOutcome> outcome;
    DesignLoad::relayed(messages, error, [&] {
        if (!controller.replayActionLog(std::move(log), logPath)) return false;
        // This thread is the event thread: it runs what the replay posts and
        // turns the stop file into a stop request.
        while (controller.isBusy()) {
            headless.view.runPosted();
            // Existence is tested by opening the file for reading, about every 20 ms, and its
            // content does not matter. The request is repeated each round until the worker has
            // ended.
            if (stopFile && std::ifstream(*stopFile).is_open()) controller.requestStop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        controller.joinWorker();
        // The worker may have posted more after the loop's last round, so the queue is run once
        // more after the join.
        headless.view.runPosted();
        // The cast relies on the controller's worker still being the thread that replayActionLog
        // started.
        outcome = static_cast<const interaction::ReplayLogThread&>(*controller.worker()).outcome();
        return true;
    });
    // The outcome stays empty when the replay could not be started.
    if (!outcome || !outcome->opened) {
        json = DesignLoad::failure(logPath + ": the log was not replayed");
        return false;
    }
    const bool written = DesignLoad::relayed(
        messages, error, [&] { return controller.writeDesignFile(outPath, BoardCommands::designName(designPath)); });
    if (!written) {
        json = DesignLoad::failure(error.empty() ? outPath + ": not written" : error);
        return false;
    }
    const std::shared_ptr<interaction::RatsNest> nest = controller.recomputeRatsNestForce();
    // With 40 keywords replayed and 1 failed, the design file exists but the command still returns
    // false.
    const bool ok = !outcome->endedEarly && outcome->failed == 0;
    json = JsonWriter()
               .field("ok", ok)
               .field("replayed", outcome->replayed)
               .field("failed", outcome->failed)
               .field("ended_early", outcome->endedEarly)
               .field("incomplete", nest ? nest->openConnectionCount() : 0)
               .text();
    return ok;
}

} // namespace marrowick::tools
