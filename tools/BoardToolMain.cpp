// boardtool: a developer tool that reads design files and reports on them.
//
//   boardtool stats FILE                              one line of JSON about the board in FILE
//   boardtool result-to-commands RESULT DESIGN OUT    the command text of a routing result
//   boardtool rules-write DESIGN RULES                the design's rule set file
//   boardtool rules-read DESIGN RULES OUT             the rules applied, the design written to OUT
//   boardtool roundtrip IN OUT                        IN read, written to OUT, read and written again
//   boardtool snapshot IN OUT                         IN (design text or snapshot) to OUT (".dsn": design text)
//   boardtool ratsnest DESIGN                         the open connections of the board, per net
//   boardtool replay DESIGN LOG OUT [--stop-file F]   the action log replayed on the design, written as OUT
//   boardtool autoroute DESIGN OUT [--settings FILE] [--stop-file F] [--result R]
//                                                     routed on the controller's worker thread, written to OUT
//   boardtool route IN OUT [--passes N] [--no-fanout] [--no-optimize] [--optimize-passes N] [--result RESULT]
//                  [--planes-as-poured | --planes-whole]
//                   [--angle 90|45|any] [--time-limit SECONDS] [--optimize-time-limit SECONDS] [--threads N]
//                   [--pass-batches | --in-place]
//                                                     IN routed, written to OUT
//
// Every subcommand prints one line of JSON; the messages go to standard
// error. The exit code is 0 on success, 1 on failure, 2 for a wrong command
// line.

#include "tools/boardtool/BoardAutoroute.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/BoardRatsNest.h"
#include "tools/boardtool/BoardReplay.h"
#include "tools/boardtool/BoardRoundTrip.h"
#include "tools/boardtool/BoardRoute.h"
#include "tools/boardtool/BoardSnapshotCommand.h"
#include "tools/boardtool/BoardStats.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

int report(bool ok, const std::string& json) {
    std::cout << json << '\n';
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    using marrowick::tools::BoardCommands;
    const std::string_view command = argc > 1 ? argv[1] : "";
    std::string json;
    if (command == "stats" && argc == 3) {
        return report(marrowick::tools::BoardStats::run(argv[2], json, std::cerr), json);
    }
    if (command == "result-to-commands" && argc == 5) {
        return report(BoardCommands::resultToCommands(argv[2], argv[3], argv[4], json, std::cerr), json);
    }
    if (command == "rules-write" && argc == 4) {
        return report(BoardCommands::rulesWrite(argv[2], argv[3], json, std::cerr), json);
    }
    if (command == "rules-read" && argc == 5) {
        return report(BoardCommands::rulesRead(argv[2], argv[3], argv[4], json, std::cerr), json);
    }
    if (command == "roundtrip" && argc == 4) {
        return report(marrowick::tools::BoardRoundTrip::run(argv[2], argv[3], json, std::cerr), json);
    }
    if (command == "snapshot" && argc == 4) {
        return report(marrowick::tools::BoardSnapshotCommand::run(argv[2], argv[3], json, std::cerr), json);
    }
    if (command == "ratsnest" && argc == 3) {
        return report(marrowick::tools::BoardRatsNest::run(argv[2], json, std::cerr), json);
    }
    if (command == "replay" && argc == 5) {
        return report(marrowick::tools::BoardReplay::run(argv[2], argv[3], argv[4], json, std::cerr), json);
    }
    if (command == "replay" && argc == 7 && std::string_view(argv[5]) == "--stop-file") {
        return report(marrowick::tools::BoardReplay::run(argv[2], argv[3], argv[4], json, std::cerr, argv[6]), json);
    }
    if (command == "autoroute" && argc >= 4) {
        marrowick::tools::BoardAutoroute::Options options;
        std::string error;
        if (marrowick::tools::BoardAutoroute::parseOptions(std::vector<std::string>(argv + 4, argv + argc), options,
                                                           error)) {
            return report(marrowick::tools::BoardAutoroute::run(argv[2], argv[3], options, json, std::cerr), json);
        }
        std::cerr << "boardtool autoroute: " << error << '\n';
    }
    if (command == "route" && argc >= 4) {
        marrowick::tools::BoardRoute::Options options;
        std::string error;
        if (marrowick::tools::BoardRoute::parseOptions(std::vector<std::string>(argv + 4, argv + argc), options,
                                                       error)) {
            return report(marrowick::tools::BoardRoute::run(argv[2], argv[3], options, json, std::cerr), json);
        }
        std::cerr << "boardtool route: " << error << '\n';
    }
    std::cerr << "usage: boardtool stats FILE\n"
                 "       boardtool result-to-commands RESULT DESIGN OUT\n"
                 "       boardtool rules-write DESIGN RULES\n"
                 "       boardtool rules-read DESIGN RULES OUT\n"
                 "       boardtool roundtrip IN OUT\n"
                 "       boardtool snapshot IN OUT\n"
                 "       boardtool ratsnest DESIGN\n"
                 "       boardtool replay DESIGN LOG OUT [--stop-file F]\n"
                 "       boardtool autoroute DESIGN OUT [--settings FILE] [--stop-file F] [--result R]\n"
                 "       boardtool route IN OUT [--passes N] [--no-fanout] [--no-optimize] [--optimize-passes N]\n"
                 "                       [--planes-as-poured | --planes-whole]\n"
                 "                       [--angle 90|45|any] [--time-limit SECONDS]\n"
                 "                       [--optimize-time-limit SECONDS] [--threads N]\n"
                 "                       [--pass-batches | --in-place]\n"
                 "                       [--result RESULT_FILE]\n";
    return 2;
}
