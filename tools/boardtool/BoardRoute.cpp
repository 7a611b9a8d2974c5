/*
 * Routes a loaded design within optional limits and writes the board, an optional result file and
 * a line of figures. routeBoard first puts the options into the settings and the board, then runs
 * fanout, routing passes and optimiser through a host whose deadline can lie before the real one,
 * and finally the closing plane passes through the host with the full limit. The board, the hosts
 * and the time reserve all read one clock, which the board borrows for the run. Figures are taken
 * between the stages, so moving a stage changes what they mean.
 */
#include "tools/boardtool/BoardRoute.h"

#include "router/board/CopperArea.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/designfile/RoutingResultWriter.h"

#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/designfile/DesignTextFile.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/ClosingPlaneReserve.h"
#include "router/routing/DeadlineRoutingHost.h"
#include "router/routing/PinFanoutJob.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/JsonWriter.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

namespace marrowick::tools {

namespace {

// The run's clock in the form the board and the routing jobs read.
class SecondsClock final : public geometry::Clock {
public:
    // Keeps a reference, so the clock function must outlive this object.
    explicit SecondsClock(const BoardRoute::Clock& clock) : clock_(clock) {}
    std::int64_t nowMilliseconds() const override {
        // Rounds down to whole milliseconds: 12.3456 s becomes 12345.
        return static_cast<std::int64_t>(std::floor(clock_() * 1000.0));
    }

private:
    const BoardRoute::Clock& clock_;
};

// The board reads the run's clock while the run lasts.
class BoardClockScope {
public:
    // The old clock's address is taken before the new clock is set; the other way round, the
    // destructor would restore the wrong one.
    BoardClockScope(board::RouterBoard& board, const geometry::Clock& clock) : board_(board), old_(&board.clock()) {
        board_.setClock(clock);
    }
    // Runs on every way out of the scope, exceptions included. Without it the board would go on
    // using a clock that is a local of routeBoard.
    ~BoardClockScope() { board_.setClock(*old_); }
    BoardClockScope(const BoardClockScope&) = delete;
    BoardClockScope& operator=(const BoardClockScope&) = delete;

private:
    board::RouterBoard& board_;
    const geometry::Clock* old_;
};

// The whole text must be a number in range: "12x", an empty text, "+5" and a value too large for
// int are all refused. A number below low is refused after value has been written, so callers use
// value only when the result is true.
bool parseInt(const std::string& text, int low, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= low;
}

// from_chars also accepts "inf" and "nan", which the finite test turns away. Zero is allowed, and
// "1e3" means 1000 seconds.
bool parseSeconds(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) && value >= 0.0;
}

} // namespace

// The seconds count from an arbitrary start, so only differences between two readings mean
// something. Changes to the system time do not affect them.
BoardRoute::Clock BoardRoute::steadyClock() {
    return [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

// Options are stored as they are met, so a repeated option takes its last value, and after a false
// return the earlier ones are already set.
bool BoardRoute::parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--no-fanout") {
            options.noFanout = true;
            continue;
        }
        if (option == "--no-optimize") {
            options.noOptimize = true;
            continue;
        }
        // The two flags share one setting, which stays unset when neither is given, so routeBoard
        // can tell "not asked" from "no".
        if (option == "--pass-batches" || option == "--in-place") {
            options.passBatches = option == "--pass-batches";
            continue;
        }
        if (option == "--planes-as-poured" || option == "--planes-whole") {
            options.planesAsPoured = option == "--planes-as-poured";
            continue;
        }
        // Checked before the value is looked for, so an unknown option at the end of the line is
        // reported as unknown, not as lacking a value. A new option with a value has to be named
        // here and in the chain below, whose last branch takes whatever is left, which is now
        // --time-limit.
        if (option != "--passes" && option != "--optimize-passes" && option != "--angle" &&
            option != "--time-limit" && option != "--optimize-time-limit" && option != "--result" && option != "--threads") {
            error = "unknown option " + option;
            return false;
        }
        if (i + 1 == args.size()) {
            error = option + " needs a value";
            return false;
        }
        // The next argument is taken as it stands, even with a leading dash, which lets
        // "--optimize-passes -1" through.
        const std::string& value = args[++i];
        bool good = false;
        int number = 0;
        if (option == "--passes") {
            good = parseInt(value, 0, number);
            if (good) options.passes = number;
        } else if (option == "--threads") {
            good = parseInt(value, 1, number);
            if (good) options.threads = number;
        } else if (option == "--optimize-time-limit") {
            good = parseInt(value, 0, number);
            if (good) options.optimizeTimeLimitSeconds = number;
        } else if (option == "--optimize-passes") {
            // Negative numbers are accepted here; routeBoard skips the optimiser when
            // job.optimizerPasses is negative.
            good = parseInt(value, std::numeric_limits<int>::min(), number);
            if (good) options.optimizePasses = number;
        } else if (option == "--angle") {
            good = true;
            if (value == "90") options.angle = board::AngleRule::ORTHOGONAL_90;
            else if (value == "45") options.angle = board::AngleRule::DIAGONAL_45;
            else if (value == "any") options.angle = board::AngleRule::ANY_ANGLE;
            else good = false;
        } else if (option == "--result") {
            good = !value.empty();
            if (good) options.resultPath = value;
        } else {
            double seconds = 0.0;
            good = parseSeconds(value, seconds);
            if (good) options.timeLimitSeconds = seconds;
        }
        if (!good) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

int BoardRoute::incompleteConnections(const board::RouterBoard& board) {
    return routing::RatsNest(board).incompleteCount();
}

// With a scale of 10, traces of 25000 board units in total give 2500 design units. A scale that is
// not positive counts as 1, which avoids a division by zero.
double BoardRoute::traceLengthInDesignUnit(const board::RouterBoard& board) {
    double length = 0.0;
    for (const auto& trace : board.allTraces()) length += trace->length();
    // File coordinates are in the design's unit; the map scales them to
    // board units.
    const double scale = board.designContext().coordinateMap().scale;
    return length / (scale > 0.0 ? scale : 1.0);
}

int BoardRoute::clearanceViolations(const board::RouterBoard& board) {
    // Every breach is found once from each of its two items.
    int records = 0;
    board.forEachItem([&](const board::BoardItemPtr& item) { records += item->violationCount(); });
    // Six records make three violations. An odd count rounds up, so a single one-sided record
    // still shows as 1.
    return (records + 1) / 2;
}

BoardRoute::Figures BoardRoute::routeBoard(board::RouterBoard& board, board::RoutingJobSettings& settings,
                                           const Options& options, const Clock& clock) {
    // Set on each copper area for either value of the option, and before the first count, so that
    // the connections at the start and at the end are counted on planes treated alike.
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setPouredApart(options.planesAsPoured);
    });
    // Only options that were given replace a setting; the others keep what the design or the
    // defaults say.
    if (options.passes) settings.setMaxRoutingPasses(*options.passes);
    if (options.optimizePasses) settings.setMaxOptimizerPasses(*options.optimizePasses);
    if (options.noFanout) settings.setFanoutOn(false);
    if (options.noOptimize) settings.setOptimizerOn(false);
    // An angle equal to the board's present rule leaves the search trees in place.
    if (options.angle && *options.angle != board.rules().angleRule()) {
        settings.setAngleRule(*options.angle);
        board.rules().setAngleRule(*options.angle);
        // The trees of the old rule give way to those of the new one.
        board.searchTrees().clearCompensatedTrees();
    }

    Figures figures;
    figures.connections = incompleteConnections(board);
    const SecondsClock runClock(clock);
    // Declared after runClock and so destroyed before it: the board has its old clock back while
    // the borrowed one still exists.
    const BoardClockScope boardClock(board, runClock);
    const double start = clock();
    std::optional<std::int64_t> deadline;
    // Rounded up, so a tiny limit does not shrink to nothing: 0.0004 s becomes 1 ms. Without a
    // limit the deadline stays empty.
    if (options.timeLimitSeconds)
        deadline = runClock.nowMilliseconds() + static_cast<std::int64_t>(std::ceil(*options.timeLimitSeconds * 1000.0));
    routing::HeadlessRoutingHost headless(board);
    headless.settings() = routing::BoardJobSettings::routeSettings(settings, board);
    // The stop at the deadline reaches every loop through the host's stop
    // handle: searches, tightening and tidy-ups end at their next check.
    routing::DeadlineRoutingHost host(headless, runClock, deadline);
    // Fanout, passes and optimiser stop earlier while the closing plane
    // passes would have work: they keep their share of the limit.
    routing::ClosingPlaneReserve reserve(board, runClock, deadline);
    // Wraps host and adds the earlier deadline. The stages that may use the full limit have to be
    // given host instead.
    routing::DeadlineRoutingHost mainHost(host, runClock, reserve.deadlineBeforeClosing());
    routing::JobSettings job = routing::BoardJobSettings::jobSettings(settings);
    if (options.optimizeTimeLimitSeconds) job.optimizerTimeLimitSeconds = *options.optimizeTimeLimitSeconds;
    if (options.threads) job.threads = *options.threads;
    job.hasDeadline = deadline.has_value();
    // With neither option, both batch values stay as jobSettings made them; --in-place also sets
    // batchesFromConnections to 0.
    if (options.passBatches) {
        job.passBatches = *options.passBatches;
        if (!*options.passBatches) job.batchesFromConnections = 0;
    }

    if (job.fanout && !mainHost.isStopRequested()) routing::PinFanoutJob::run(mainHost, job);
    bool passesCut = false;
    if (job.autoroute && !mainHost.isStopRequested()) {
        routing::RoutingPassJob passes(mainHost, job, !job.fanout, true, job.startRipupCost);
        // Whenever the passes report a settled board, the reserve looks at it again and the main
        // deadline moves to match, so the share kept for the planes follows the state of the
        // board. The callback refers to locals declared earlier, which outlive the job.
        passes.observeSettledBoard([&](bool passBoundary) {
            reserve.boardSettled(board, passBoundary);
            mainHost.moveDeadline(reserve.deadlineBeforeClosing());
        });
        // A false return is remembered as passes cut short, which decides whether the extra passes
        // below may run.
        passesCut = !passes.run();
        figures.passes = passes.passesRun();
    }
    // Taken even when the passes were skipped; it is then the count after fanout.
    figures.unroutedAfterPasses = incompleteConnections(board);
    const double routed = clock();
    figures.routeSeconds = routed - start;
    if (job.optimize && job.optimizerPasses >= 0 && !mainHost.isStopRequested()) {
        routing::RouteOptimizerJob optimizer(mainHost, job);
        optimizer.run();
        figures.optimizerBudgetUsedUp = optimizer.budgetUsedUp();
    }
    // Also after a stop: the count below is then that of the planes as poured.
    if (job.autoroute) {
        // Runs on host because the main deadline may have passed already, and mainHost would then
        // stop the work at once.
        figures.passes += routing::RoutingPassJob::closePlanes(host, job);
        // After a stop the planes still count as closed if no plane connection is left open.
        figures.planesClosed = !host.isStopRequested() || !reserve.planeConnectionOpen(board);
    }
    // The closing passes ended before the limit: the time they left goes
    // back to the passes that the share cut short (video under load: the
    // closing passes used 0.6 s of their 30). The passes end on the best
    // board they left, so no worse than the closing passes'.
    if (job.autoroute && passesCut && !host.isStopRequested()) {
        routing::RoutingPassJob more(host, job, !job.fanout, true, job.startRipupCost);
        more.run();
        figures.passes += more.passesRun();
    }
    // Covers everything since the routing passes ended: the optimiser, the closing passes and the
    // extra passes. With a start at 10 s, routing done at 70 s and the end at 95 s, route_seconds
    // is 60 and optimize_seconds is 25.
    figures.optimizeSeconds = clock() - routed;
    // The next run of the same design starts where this one ended.
    settings.setStartPassNumber(job.currentPass);

    figures.unrouted = incompleteConnections(board);
    figures.vias = static_cast<int>(board.allVias().size());
    figures.traceLength = traceLengthInDesignUnit(board);
    figures.clearanceViolations = clearanceViolations(board);
    // Either deadline counts, so this can be true when only the earlier one of mainHost was met.
    figures.timedOut = host.deadlineSeen() || mainHost.deadlineSeen();
    return figures;
}

bool BoardRoute::run(const std::string& inPath, const std::string& outPath, const Options& options,
                     std::string& json, std::ostream& messages, const Clock& clock) {
    designfile::BoardReadTarget target;
    std::string error;
    if (!DesignLoad::load(inPath, target, error, messages)) {
        json = DesignLoad::failure(error);
        return false;
    }
    board::RouterBoard& board = *target.board();
    // Works on a copy, so the changes routeBoard makes do not reach the target's settings. A
    // design without settings starts from defaults made for its board.
    board::RoutingJobSettings settings = target.routingJobSettings()
                                             ? *target.routingJobSettings()
                                             : routing::BoardJobSettings::defaultsFor(board);
    Figures figures;
    bool written = false;
    std::string lastMessage;
    DesignLoad::relayed(messages, lastMessage, [&] {
        figures = routeBoard(board, settings, options, clock);
        // Written after routing with the changed settings, so the file carries the options of this
        // run and the next start pass number.
        written = designfile::DesignTextFile::writeFile(outPath, board, &settings,
                                                        BoardCommands::designName(inPath));
        // The result file is tried only once the design has been written. If it fails, the run
        // counts as not written although the design file is in place.
        if (written && options.resultPath) {
            // The result gets the file name with its suffix, "amp.dsn", where the design text
            // above gets only "amp".
            const std::string designFile = std::filesystem::path(inPath).filename().string();
            written = designfile::ReplacingFileWriter::write(*options.resultPath, [&](std::ostream& out) {
                return designfile::RoutingResultWriter::write(board, &out, designFile);
            });
        }
        return written;
    });
    // The figures are reported even when writing failed. "ok" speaks only of the files, so a board
    // with unrouted connections or a run that hit its limit can still have "ok" true.
    JsonWriter out;
    out.field("connections", figures.connections)
        .field("unrouted", figures.unrouted)
        .field("vias", figures.vias)
        .field("trace_length", figures.traceLength, 3)
        .field("clearance_violations", figures.clearanceViolations)
        .field("passes", figures.passes)
        .field("unrouted_after_passes", figures.unroutedAfterPasses)
        .field("route_seconds", figures.routeSeconds, 3)
        .field("optimize_seconds", figures.optimizeSeconds, 3)
        .field("timed_out", figures.timedOut)
        .field("optimizer_budget_used_up", figures.optimizerBudgetUsedUp)
        .field("ok", written);
    if (!written) out.field("error", lastMessage.empty() ? outPath + ": not written" : lastMessage);
    json = out.text();
    return written;
}

} // namespace marrowick::tools
