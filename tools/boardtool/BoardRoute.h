#pragma once

#include "router/board/AngleRule.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {
class RouterBoard;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::tools {

// `boardtool route IN OUT [options]`: reads a design, runs fanout, routing
// passes and optimiser as its routing-job settings and the options say,
// writes the routed board as a design file and sums the run up in one line
// of JSON.
class BoardRoute {
public:
    struct Options {
        std::optional<int> passes;
        bool noFanout = false;
        bool noOptimize = false;
        // Copper areas join items as the host pours them (see CopperArea);
        // off (--planes-whole), each joins everything inside its outline.
        bool planesAsPoured = true;
        std::optional<int> optimizePasses;
        std::optional<board::AngleRule> angle;
        // The whole run ends soon after; the routing so far is written.
        std::optional<double> timeLimitSeconds;
        // The optimiser's own budget (0: none); the settings' default
        // otherwise.
        std::optional<int> optimizeTimeLimitSeconds;
        // Threads of the optimiser and of the routing passes' batches; the
        // result is the same for any number.
        std::optional<int> threads;
        // The routing passes route their connections in batches on worker
        // threads (a different board from the one at a time routing): true
        // always, false never, unset from the board's size on.
        std::optional<bool> passBatches;
        // Where the routing result file goes, if anywhere.
        std::optional<std::string> resultPath;
    };

    // What a run did; lengths in the design's unit.
    struct Figures {
        int connections = 0;
        int unrouted = 0;
        // Open once the routing passes ended, as they count them (before the
        // optimiser and the closing plane passes).
        int unroutedAfterPasses = 0;
        int vias = 0;
        double traceLength = 0.0;
        int clearanceViolations = 0;
        int passes = 0;
        double routeSeconds = 0.0;
        double optimizeSeconds = 0.0;
        bool timedOut = false;
        bool optimizerBudgetUsedUp = false;
        // No plane net's connection was left open for want of time: the
        // closing plane passes ran to their end, unstopped, or had none.
        bool planesClosed = false;
    };

    // Seconds from any fixed origin, never decreasing.
    using Clock = std::function<double()>;
    static Clock steadyClock();

    // The options after IN and OUT; false with the reason for a bad one.
    static bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

    // Routes the board in place. settings: the design's routing-job
    // settings, changed by the options and the run as the program would
    // change them (the start pass number counts on).
    static Figures routeBoard(board::RouterBoard& board, board::RoutingJobSettings& settings,
                              const Options& options, const Clock& clock);

    // The board's own figures: open connections, vias, trace length in the
    // design's unit, clearance violations (each breach once).
    static int incompleteConnections(const board::RouterBoard& board);
    static double traceLengthInDesignUnit(const board::RouterBoard& board);
    static int clearanceViolations(const board::RouterBoard& board);

    // The whole subcommand; the messages go to `messages`.
    static bool run(const std::string& inPath, const std::string& outPath, const Options& options,
                    std::string& json, std::ostream& messages, const Clock& clock = steadyClock());
};

} // namespace marrowick::tools
