// Where a whole autoroute run of a design file spends its time: the
// routing passes pass by pass (open connections at the start, routed,
// failed, items ripped up, connections routed again after a rip-up, wall
// and processor time, paths the board refused), the rip-up trials' time by
// how they ended and by part, the connections that failed most often and
// those that took the most time, then the optimiser and the closing plane
// passes.
// A profile, not a timed test: run it by hand on a quiet machine.
//
//   route_profile BOARD.dsn [--time-limit S] [--threads N] [--pass-batches | --in-place]
//                 [--angle 45|90|any] [--passes N] [--no-optimize] [--planes-whole]
//                 [--diagnostics 0..3] [--connections FILE] [--list-open] [--breaches]
//
// --connections writes a line per connection decided in the passes, in
// order: pass, item id, net, routed (1/0), items ripped up, how it ended
// (R routed, T taken back, E effort bound, H failed after a hit, N no way),
// the paths the board refused meanwhile, its seconds, its last search's
// seconds (to insertion) and steps, then the nets ripped up; two runs
// (in place and on copies, say) then compare connection by connection, and
// the nets show which connections fight over one place.
// --list-open prints the connections still open at the end, pin by pin, and
// at every pass boundary the plane nets' open connections (those that keep
// the closing passes' share of a time limit) with the peak memory so far:
// each group of a plane net apart from the net's largest one, by its first
// pin and its size. The passes name a group by the item they meet first, the
// highest id, which on most boards is a pin of the largest group: kit-dev's
// C311 pads stood for every open GND and +3.3V connection.
// --breaches counts the board's clearance breaches after every connection
// decided in the passes (slow: the whole board each time) and names the
// first connection after which the count rose, with the items in breach;
// then the count after the passes, the optimiser and the closing passes.
//
// Planes are poured apart as in `boardtool route` unless --planes-whole.
#include "router/board/ClearanceBreach.h"
#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/ComponentTable.h"
#include "router/board/CopperArea.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/Clock.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/ClosingPlaneReserve.h"
#include "router/routing/DeadlineRoutingHost.h"
#include "router/routing/PinFanoutJob.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "tools/boardtool/DesignLoad.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace marrowick;

class SteadyClock final : public geometry::Clock {
public:
    std::int64_t nowMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int openCount(const board::RouterBoard& board) { return routing::RatsNest(board).incompleteCount(); }

// The process's peak resident memory so far.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Per pass: how the connections ended and where their time went.
struct PassEnds {
    int effort = 0;     // failed: the search's effort bound ran out
    int noWay = 0;      // failed: the search ran dry (or stopped)
    int afterHit = 0;   // failed after a hit: tracing or insertion, or the path joined nothing
    int takenBack = 0;  // routed with rip-ups under the rip-up trial, taken back: what it ripped found no way
    double effortSeconds = 0.0;
    double noWaySeconds = 0.0;
    double afterHitSeconds = 0.0;
    double takenBackSeconds = 0.0;
    double routedSeconds = 0.0;
    double searchSeconds = 0.0; // search to insertion, all connections (the rest is tightening)
    std::int64_t steps = 0;
    std::int64_t cells = 0;
};

// Per pass: where the rip-up trials' time went, by how each trial ended.
struct TrialSplit {
    int rippedNothing = 0;
    int kept = 0;
    int takenBack = 0;
    double rippedNothingSeconds = 0.0;
    double keptSeconds = 0.0;
    double takenBackSeconds = 0.0;
    routing::RoutingPassBatch::Result::TrialSeconds parts;
    bool any() const { return rippedNothing + kept + takenBack > 0; }
};

struct ConnectionHistory {
    int tries = 0;
    int fails = 0;
    int routed = 0;
    double seconds = 0.0;
};

std::string netName(const board::RouterBoard& board, int net) {
    const board::Net* n = board.rules().netTable().getNet(net);
    return n != nullptr ? n->name() : std::to_string(net);
}

// An item of an open connection as a reader finds it on the board: a pin by
// component and pin name, anything else by its kind.
std::string itemName(const board::RouterBoard& board, const board::BoardItem& item) {
    std::string text = std::to_string(item.getId());
    if (item.isPin()) {
        const auto& pin = static_cast<const board::ComponentPin&>(item);
        const board::ComponentPtr component = board.components().get(pin.getComponentNo());
        const designfile::PackagePin* packagePin = pin.packagePin();
        return text + " pin " + (component ? component->name() : std::string("?")) + "-" +
               (packagePin ? packagePin->name : std::string("?"));
    }
    return text + (item.isVia() ? " via" : item.isTrace() ? " trace" : item.isCopperArea() ? " area" : " item");
}

// A group of a net's items joined to each other and to nothing else of the
// net, named by its pin of the lowest id (any item when it has no pin).
struct PlaneGroup {
    int net = 0;
    board::BoardItemPtr firstPin;
    int pins = 0;
    int items = 0;
};

// Per net, every incomplete group but the largest (the first of equal ones):
// those a pass has to join to it.
std::vector<PlaneGroup> groupsApart(const board::RouterBoard& board, const std::set<int>& nets) {
    std::map<int, std::vector<PlaneGroup>> byNet;
    for (const auto& open : routing::RoutingPassJob::incompleteGroups(board, &nets)) {
        PlaneGroup group{open.net, open.item, 0, 0};
        for (const board::BoardItemPtr& member : open.item->connectedItems(open.net)) {
            ++group.items;
            if (!member->isPin()) continue;
            ++group.pins;
            if (!group.firstPin->isPin() || member->getId() < group.firstPin->getId()) group.firstPin = member;
        }
        byNet[open.net].push_back(std::move(group));
    }
    std::vector<PlaneGroup> apart;
    for (auto& [net, groups] : byNet) {
        const auto fewer = [](const PlaneGroup& a, const PlaneGroup& b) { return a.items < b.items; };
        const auto largest = std::max_element(groups.begin(), groups.end(), fewer);
        for (auto it = groups.begin(); it != groups.end(); ++it)
            if (it != largest) apart.push_back(std::move(*it));
    }
    return apart;
}

// The board's clearance breaches, each once.
std::vector<board::ClearanceBreachPtr> breachesOf(const board::RouterBoard& board) {
    std::vector<board::ClearanceBreachPtr> found;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        // Each breach is found from both its items: kept from the lower id.
        for (const board::ClearanceBreachPtr& breach : item->clearanceViolations())
            if (item->getId() < breach->otherItem()->getId()) found.push_back(breach);
    });
    return found;
}

void printBreaches(const board::RouterBoard& board, const std::vector<board::ClearanceBreachPtr>& breaches) {
    for (const board::ClearanceBreachPtr& breach : breaches) {
        const geometry::AxisBox box = breach->shape()->boundingBox();
        std::printf("  layer %d: %s %s ~ %s %s at (%d, %d)-(%d, %d)\n", breach->layer(),
                    itemName(board, *breach->item()).c_str(),
                    breach->item()->nets().empty() ? "-" : netName(board, breach->item()->nets()[0]).c_str(),
                    itemName(board, *breach->otherItem()).c_str(),
                    breach->otherItem()->nets().empty() ? "-" : netName(board, breach->otherItem()->nets()[0]).c_str(),
                    box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y);
    }
}

int usage() {
    std::cerr << "usage: route_profile BOARD.dsn [--time-limit S] [--threads N] [--pass-batches | --in-place] "
                 "[--angle 45|90|any] [--passes N] [--no-optimize] [--planes-whole] [--diagnostics 0..3]\n"
                 "       [--connections FILE] [--list-open] [--breaches]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string path = argv[1];
    std::optional<double> timeLimit;
    int threads = 0;
    bool batches = false;
    bool inPlace = false;
    bool optimize = true;
    bool planesAsPoured = true;
    std::optional<int> passes;
    std::optional<board::AngleRule> angle;
    std::optional<int> diagnostics;
    std::string connectionsPath;
    bool listOpen = false;
    bool watchBreaches = false;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--pass-batches") batches = true;
        else if (option == "--in-place") inPlace = true;
        else if (option == "--no-optimize") optimize = false;
        else if (option == "--planes-whole") planesAsPoured = false;
        else if (option == "--list-open") listOpen = true;
        else if (option == "--breaches") watchBreaches = true;
        else if (option == "--time-limit" && hasValue) timeLimit = std::atof(argv[++i]);
        else if (option == "--threads" && hasValue) threads = std::atoi(argv[++i]);
        else if (option == "--passes" && hasValue) passes = std::atoi(argv[++i]);
        else if (option == "--connections" && hasValue) connectionsPath = argv[++i];
        else if (option == "--diagnostics" && hasValue) diagnostics = std::clamp(std::atoi(argv[++i]), 0, 3);
        else if (option == "--angle" && hasValue) {
            const std::string value = argv[++i];
            angle = value == "90" ? board::AngleRule::ORTHOGONAL_90
                    : value == "any" ? board::AngleRule::ANY_ANGLE
                                     : board::AngleRule::DIAGONAL_45;
        } else return usage();
    }

    designfile::BoardReadTarget target;
    std::string error;
    std::ostringstream readMessages;
    if (!tools::DesignLoad::load(path, target, error, readMessages)) {
        std::cerr << path << ": " << error << "\n";
        return 1;
    }
    board::RouterBoard& board = *target.board();
    if (diagnostics) board.setTestLevel(board::diagnosticsLevelValues()[static_cast<std::size_t>(*diagnostics)]);
    board::RoutingJobSettings settings = target.routingJobSettings() ? *target.routingJobSettings()
                                                                     : routing::BoardJobSettings::defaultsFor(board);
    if (passes) settings.setMaxRoutingPasses(*passes);
    if (!optimize) settings.setOptimizerOn(false);
    if (angle && *angle != board.rules().angleRule()) {
        settings.setAngleRule(*angle);
        board.rules().setAngleRule(*angle);
        board.searchTrees().clearCompensatedTrees();
    }
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (item->isCopperArea()) static_cast<board::CopperArea&>(*item).setPouredApart(planesAsPoured);
    });

    const SteadyClock clock;
    const geometry::Clock* oldClock = &board.clock();
    board.setClock(clock);
    const std::int64_t startMs = clock.nowMilliseconds();
    std::optional<std::int64_t> deadline;
    if (timeLimit) deadline = startMs + static_cast<std::int64_t>(std::ceil(*timeLimit * 1000.0));
    routing::HeadlessRoutingHost headless(board);
    headless.settings() = routing::BoardJobSettings::routeSettings(settings, board);
    routing::DeadlineRoutingHost host(headless, clock, deadline);
    routing::ClosingPlaneReserve reserve(board, clock, deadline);
    routing::DeadlineRoutingHost mainHost(host, clock, reserve.deadlineBeforeClosing());
    routing::JobSettings job = routing::BoardJobSettings::jobSettings(settings);
    job.threads = threads;
    job.hasDeadline = deadline.has_value();
    job.passBatches = batches;
    // Without either option the board's size decides, as in a run.
    if (inPlace) job.batchesFromConnections = 0;

    const int openAtStart = openCount(board);
    batches = job.batchesFor(openAtStart);
    std::printf("%s: %d open connections, %d layers, batches %s, threads %d, time limit %s\n", path.c_str(),
                openAtStart, board.layerCount(), batches ? "on" : "off", threads,
                timeLimit ? std::to_string(*timeLimit).c_str() : "none");
    const auto seconds = [&] { return static_cast<double>(clock.nowMilliseconds() - startMs) / 1000.0; };

    if (job.fanout && !mainHost.isStopRequested()) {
        const double t = seconds();
        routing::PinFanoutJob::run(mainHost, job);
        std::printf("fanout: %.1f s\n", seconds() - t);
    }
    std::map<std::pair<int, int>, ConnectionHistory> history;
    std::set<std::pair<int, int>> routedOnce;
    std::map<int, int> reroutedInPass;
    std::map<int, double> failedSeconds;
    std::map<int, TrialSplit> trialSplit;
    // Paths the board refused, by pass: the routers' tally read at every
    // connection decided (with batches, trials run ahead on copies: a
    // refusal counts in the pass of the next decision).
    struct Refused {
        std::int64_t paths = 0;
        std::int64_t milliseconds = 0;
    };
    std::map<int, Refused> refusedInPass;
    const routing::RefusedPathTally& tally = routing::ConnectionRouter::refusedPathTally();
    Refused tallySeen{tally.paths.load(), tally.milliseconds.load()};
    std::map<int, PassEnds> ends;
    const double passStart = seconds();
    bool takenBack = false;
    bool passesCut = false;
    // The whole board is read only when the breaches are watched.
    int breachesSeen = watchBreaches ? static_cast<int>(breachesOf(board).size()) : 0;
    bool firstRise = false;
    if (watchBreaches) std::printf("breaches at the start: %d\n", breachesSeen);
    const auto reportBreaches = [&](const char* when) {
        if (watchBreaches) std::printf("breaches %s: %zu\n", when, breachesOf(board).size());
    };
    // Figures only: a plain file, not the routed board.
    const std::string connectionsTemp = connectionsPath + ".tmp";
    std::FILE* connectionsFile = connectionsPath.empty() ? nullptr : std::fopen(connectionsTemp.c_str(), "w");
    if (!connectionsPath.empty() && !connectionsFile) std::fprintf(stderr, "cannot write %s\n", connectionsTemp.c_str());
    if (job.autoroute && !mainHost.isStopRequested()) {
        routing::RoutingPassJob passJob(mainHost, job, !job.fanout, true, job.startRipupCost);
        std::set<int> planeNets;
        board.forEachItem([&](const board::BoardItemPtr& item) {
            if (item->isCopperArea() && static_cast<const board::CopperArea&>(*item).isPouredApart())
                planeNets.insert(item->nets().begin(), item->nets().end());
        });
        passJob.observeSettledBoard([&](bool passBoundary) {
            reserve.boardSettled(board, passBoundary);
            mainHost.moveDeadline(reserve.deadlineBeforeClosing());
            // Which plane connections keep the closing passes' share.
            if (listOpen && passBoundary && !planeNets.empty()) {
                const auto open = routing::RoutingPassJob::openConnections(board, {}, &planeNets);
                std::printf("pass boundary at %.1f s: %zu plane connections open, peak %ld MB\n", seconds(), open.size(),
                            peakMegabytes());
                for (const PlaneGroup& g : groupsApart(board, planeNets))
                    std::printf("  plane open %s: %s (%d pins, %d items)\n", netName(board, g.net).c_str(),
                                itemName(board, *g.firstPin).c_str(), g.pins, g.items);
                std::fflush(stdout);
            }
        });
        passJob.observeConnections([&](const routing::RoutingPassJob::ConnectionFigures& f) {
            const std::pair<int, int> key(f.result.itemId, f.result.net);
            ConnectionHistory& h = history[key];
            ++h.tries;
            const Refused now{tally.paths.load(), tally.milliseconds.load()};
            // The connection's own figures: under batches its search ran on
            // a replica's router, not the real board's. A taken-back
            // connection: its last search was one of the ripped connections'.
            const char how = f.result.connected       ? 'R'
                             : f.result.takenBack     ? 'T'
                             : f.result.searchBounded ? 'E'
                             : f.result.search.hit    ? 'H'
                                                      : 'N';
            if (connectionsFile) {
                std::fprintf(connectionsFile, "%d %d %d %d %d %c %ld %.3f %.3f %lld", f.pass, f.result.itemId,
                             f.result.net, f.result.connected ? 1 : 0, f.result.ripped, how,
                             static_cast<long>(now.paths - tallySeen.paths), f.result.seconds,
                             static_cast<double>(f.result.search.milliseconds) / 1000.0,
                             static_cast<long long>(f.result.search.steps));
                for (int n : f.result.rippedNets) std::fprintf(connectionsFile, " %d", n);
                std::fprintf(connectionsFile, "\n");
            }
            refusedInPass[f.pass].paths += now.paths - tallySeen.paths;
            refusedInPass[f.pass].milliseconds += now.milliseconds - tallySeen.milliseconds;
            tallySeen = now;
            h.seconds += f.result.seconds;
            const auto& parts = f.result.trial;
            if (parts.own > 0.0) {
                // Only the rip-up trial fills these in.
                TrialSplit& t = trialSplit[f.pass];
                if (f.result.takenBack) {
                    ++t.takenBack;
                    t.takenBackSeconds += f.result.seconds;
                } else if (f.result.ripped > 0) {
                    ++t.kept;
                    t.keptSeconds += f.result.seconds;
                } else {
                    ++t.rippedNothing;
                    t.rippedNothingSeconds += f.result.seconds;
                }
                t.parts.own += parts.own;
                t.parts.again += parts.again;
                t.parts.againFailed += parts.againFailed;
                t.parts.third += parts.third;
                t.parts.leaving += parts.leaving;
            }
            PassEnds& e = ends[f.pass];
            e.searchSeconds += static_cast<double>(f.result.search.milliseconds) / 1000.0;
            e.steps += f.result.search.steps;
            e.cells += f.result.search.cells;
            switch (how) {
            case 'R': e.routedSeconds += f.result.seconds; break;
            case 'T':
                ++e.takenBack;
                e.takenBackSeconds += f.result.seconds;
                break;
            case 'E':
                ++e.effort;
                e.effortSeconds += f.result.seconds;
                break;
            case 'H':
                ++e.afterHit;
                e.afterHitSeconds += f.result.seconds;
                break;
            default:
                ++e.noWay;
                e.noWaySeconds += f.result.seconds;
            }
            if (watchBreaches) {
                // Painters aside, only this thread changes the real board.
                const auto lock = board.readLock();
                const std::vector<board::ClearanceBreachPtr> now = breachesOf(board);
                if (static_cast<int>(now.size()) > breachesSeen && !firstRise) {
                    firstRise = true;
                    std::printf("breaches %d -> %zu after pass %d, item %d of net %s (routed %d, ripped %d):\n",
                                breachesSeen, now.size(), f.pass, f.result.itemId,
                                netName(board, f.result.net).c_str(), f.result.connected ? 1 : 0, f.result.ripped);
                    printBreaches(board, now);
                }
                breachesSeen = static_cast<int>(now.size());
            }
            if (f.result.connected) {
                ++h.routed;
                if (!routedOnce.insert(key).second) ++reroutedInPass[f.pass];
            } else {
                ++h.fails;
                failedSeconds[f.pass] += f.result.seconds;
            }
        });
        passesCut = !passJob.run();
        takenBack = passJob.passTakenBack();
        // "8t s": the pass's trials scheduled on 8 idle threads; "defer s":
        // the processor time of its trials deferred and routed again (both
        // batches only).
        // "refused": paths found that the board refused to take, and the
        // time of their searches ("ref s", summed over the threads).
        std::printf("%5s %6s %6s %6s %6s %8s %8s %8s %6s %6s %6s %7s %7s %6s\n", "pass", "open", "routed", "failed",
                    "ripped", "again", "wall s", "cpu s", "cpu/w", "fail s", "8t s", "defer s", "refused", "ref s");
        for (const auto& p : passJob.passFigures())
            std::printf("%5d %6d %6d %6d %6d %8d %8.1f %8.1f %6.2f %6.1f %6.1f %7.1f %7lld %6.1f\n", p.pass,
                        p.counters.connections, p.counters.routed, p.counters.failed, p.counters.ripped,
                        reroutedInPass[p.pass], p.wallSeconds, p.cpuSeconds,
                        p.wallSeconds > 0 ? p.cpuSeconds / p.wallSeconds : 0.0, failedSeconds[p.pass],
                        p.scheduledOn[3], p.deferredCpuSeconds, static_cast<long long>(refusedInPass[p.pass].paths),
                        static_cast<double>(refusedInPass[p.pass].milliseconds) / 1000.0);
        bool trialHeader = false;
        for (const auto& [pass, t] : trialSplit) {
            if (!t.any()) continue;
            if (!trialHeader) {
                trialHeader = true;
                std::printf("rip-up trials (count/s): ripped nothing, kept, taken back; own searches s, ripped nets "
                            "again s (no way s), second rip-up s, retries after a take-back s\n");
            }
            std::printf("%5d  %4d/%6.1f %4d/%6.1f %4d/%6.1f  %7.1f %7.1f %7.1f %7.1f %7.1f\n", pass, t.rippedNothing,
                        t.rippedNothingSeconds, t.kept, t.keptSeconds, t.takenBack, t.takenBackSeconds, t.parts.own,
                        t.parts.again, t.parts.againFailed, t.parts.third, t.parts.leaving);
        }
        if (!batches) {
            std::printf("failed by (count/s): effort bound, no way, after a hit, taken back; routed s; search s "
                        "(rest: tightening); search steps M, cells grown k\n");
            for (const auto& p : passJob.passFigures()) {
                const PassEnds& e = ends[p.pass];
                std::printf("%5d  %4d/%6.1f %4d/%6.1f %4d/%6.1f %4d/%6.1f  %7.1f %7.1f  %8.2f %8.1f\n", p.pass,
                            e.effort, e.effortSeconds, e.noWay, e.noWaySeconds, e.afterHit, e.afterHitSeconds,
                            e.takenBack, e.takenBackSeconds, e.routedSeconds, e.searchSeconds, static_cast<double>(e.steps) / 1e6,
                            static_cast<double>(e.cells) / 1e3);
            }
        }
        if (batches) {
            const auto& c = passJob.batchCounters();
            std::printf("batches: trials %d applied %d deferred %d in place %d; waited %.1f s, trials %.1f s "
                        "(cpu %.1f s, deferred %.1f s), in place %.1f s, mean under way %.1f\n",
                        c.trials, c.applied, c.deferred, c.routedInPlace, c.waitSeconds, c.trialSeconds,
                        c.trialCpuSeconds, c.deferredCpuSeconds, c.inPlaceSeconds,
                        c.applied + c.deferred > 0 ? static_cast<double>(c.inFlightSum) /
                                                         (c.applied + c.deferred + c.routedInPlace)
                                                   : 0.0);
            std::printf("batches' trials (cpu) scheduled on 1 / 2 / 4 / 8 / 16 idle threads:");
            for (const double t : c.scheduledOn) std::printf(" %.1f", t);
            std::printf(" s (in place %.1f s besides)\n", c.inPlaceSeconds);
            // Where each pass's wall time went on the pass job's thread:
            // waiting for trials, starting them (of that, taking copies),
            // deciding them, routing in place, the tidy-up, and the rest
            // (finding the open connections, the rip-up bookkeeping); the
            // workers' processor time on the trials (what they take on one
            // thread) and on their replicas; the trials as scheduled on 2, 4
            // and 8 idle threads ("4t", the defaults' number of threads):
            // what more threads would gain;
            // decisions with one trial under way and more queued, with all
            // under way that may be and more queued, and with the queue
            // empty.
            std::printf("batch passes: trials applied deferred inplace | wall wait start (copy) decide inplace tidy "
                        "rest | trial-cpu 2t 4t 8t prepare-cpu | lonely full drain\n");
            routing::RoutingPassBatch::Counters before;
            for (const auto& p : passJob.passFigures()) {
                const auto& a = p.batchAfter;
                const double wait = a.waitSeconds - before.waitSeconds;
                const double start = a.startSeconds - before.startSeconds;
                const double decide = a.decideSeconds - before.decideSeconds;
                const double inPlace = a.inPlaceSeconds - before.inPlaceSeconds;
                std::printf("%5d %6d %6d %6d %6d | %6.1f %6.1f %5.1f (%5.1f) %5.1f %6.1f %5.1f %5.1f | "
                            "%7.1f %6.1f %6.1f %6.1f %6.1f | %5d %5d %5d\n",
                            p.pass, a.trials - before.trials, a.applied - before.applied, a.deferred - before.deferred,
                            a.routedInPlace - before.routedInPlace, p.wallSeconds, wait, start,
                            a.copySeconds - before.copySeconds, decide, inPlace, p.tidySeconds,
                            p.wallSeconds - wait - start - decide - inPlace - p.tidySeconds,
                            a.trialCpuSeconds - before.trialCpuSeconds, p.scheduledOn[1], p.scheduledOn[2],
                            p.scheduledOn[3],
                            a.prepareCpuSeconds - before.prepareCpuSeconds, a.lonelyDecisions - before.lonelyDecisions,
                            a.fullDecisions - before.fullDecisions,
                            a.drainDecisions - before.drainDecisions);
                before = a;
            }
        }
    }
    if (connectionsFile) {
        const bool written = std::ferror(connectionsFile) == 0;
        if (std::fclose(connectionsFile) != 0 || !written ||
            std::rename(connectionsTemp.c_str(), connectionsPath.c_str()) != 0)
            std::fprintf(stderr, "cannot write %s\n", connectionsPath.c_str());
    }
    reportBreaches("after the passes");
    const double passEnd = seconds();
    std::printf("passes: %.1f s, %d open%s, peak %ld MB\n", passEnd - passStart, openCount(board),
                takenBack ? " (a pass cut short by the stop was taken back)" : "", peakMegabytes());

    std::vector<std::pair<std::pair<int, int>, ConnectionHistory>> rows(history.begin(), history.end());
    double total = 0.0;
    int everFailed = 0;
    int failedThrice = 0;
    for (const auto& [key, h] : rows) {
        total += h.seconds;
        if (h.fails > 0) ++everFailed;
        if (h.fails >= 3) ++failedThrice;
    }
    std::printf("connections tried: %zu, %.1f s in all; failed at least once %d, at least 3 times %d\n",
                rows.size(), total, everFailed, failedThrice);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.second.fails != b.second.fails ? a.second.fails > b.second.fails : a.second.seconds > b.second.seconds;
    });
    std::printf("most failed (item net: tries fails routed seconds):\n");
    for (std::size_t i = 0; i < rows.size() && i < 12 && rows[i].second.fails > 0; ++i)
        std::printf("  %d %s: %d %d %d %.1f\n", rows[i].first.first, netName(board, rows[i].first.second).c_str(),
                    rows[i].second.tries, rows[i].second.fails, rows[i].second.routed, rows[i].second.seconds);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    double top = 0.0;
    for (std::size_t i = 0; i < rows.size() && i < 20; ++i) top += rows[i].second.seconds;
    std::printf("slowest 20 connections: %.1f s of %.1f s; slowest:\n", top, total);
    for (std::size_t i = 0; i < rows.size() && i < 8; ++i)
        std::printf("  %d %s: %d %d %d %.1f\n", rows[i].first.first, netName(board, rows[i].first.second).c_str(),
                    rows[i].second.tries, rows[i].second.fails, rows[i].second.routed, rows[i].second.seconds);

    if (job.optimize && job.optimizerPasses >= 0 && !mainHost.isStopRequested()) {
        const double t = seconds();
        const double cpu = cpuSeconds();
        routing::RouteOptimizerJob optimizer(mainHost, job);
        optimizer.run();
        std::printf("optimiser: %.1f s wall, %.1f s cpu, %d passes, budget used up %d, %d open\n", seconds() - t,
                    cpuSeconds() - cpu, optimizer.passesRun(), optimizer.budgetUsedUp() ? 1 : 0, openCount(board));
        reportBreaches("after the optimiser");
    }
    if (job.autoroute) {
        const double t = seconds();
        const double cpu = cpuSeconds();
        std::vector<routing::RoutingPassJob::PassFigures> closingFigures;
        const int closing = routing::RoutingPassJob::closePlanes(host, job, &closingFigures);
        std::printf("closing plane passes: %d, %.1f s wall, %.1f s cpu, %d open, peak %ld MB\n", closing, seconds() - t,
                    cpuSeconds() - cpu, openCount(board), peakMegabytes());
        for (const auto& p : closingFigures)
            std::printf("  closing pass %d: %d open, %d routed, %d failed, %d ripped, %.1f s wall, %.1f s cpu\n", p.pass,
                        p.counters.connections, p.counters.routed, p.counters.failed, p.counters.ripped, p.wallSeconds,
                        p.cpuSeconds);
        std::set<int> planeNets;
        board.forEachItem([&](const board::BoardItemPtr& item) {
            if (item->isCopperArea() && static_cast<const board::CopperArea&>(*item).isPouredApart())
                planeNets.insert(item->nets().begin(), item->nets().end());
        });
        if (!planeNets.empty())
            std::printf("plane connections open after the closing passes: %zu\n",
                        routing::RoutingPassJob::openConnections(board, {}, &planeNets).size());
    }
    // As in a run: the time the closing passes left goes back to the passes.
    if (job.autoroute && passesCut && !host.isStopRequested()) {
        const double t = seconds();
        const double cpu = cpuSeconds();
        routing::RoutingPassJob more(host, job, !job.fanout, true, job.startRipupCost);
        more.run();
        std::printf("passes after the closing ones: %d, %.1f s wall, %.1f s cpu, %d open, peak %ld MB\n",
                    more.passesRun(), seconds() - t, cpuSeconds() - cpu, openCount(board), peakMegabytes());
    }
    if (watchBreaches) {
        const std::vector<board::ClearanceBreachPtr> left = breachesOf(board);
        std::printf("breaches at the end: %zu\n", left.size());
        printBreaches(board, left);
    }
    if (listOpen)
        for (const routing::AirLine& line : routing::RatsNest(board).allAirLines())
            std::printf("open %s: %s (%d, %d) - %s (%d, %d)\n", netName(board, line.net).c_str(),
                        itemName(board, *line.fromItem).c_str(), line.fromPoint.x, line.fromPoint.y,
                        itemName(board, *line.toItem).c_str(), line.toPoint.x, line.toPoint.y);
    std::printf("end: %.1f s, %d open, %d vias, deadline seen %d, peak %ld MB\n", seconds(), openCount(board),
                static_cast<int>(board.allVias().size()), host.deadlineSeen() || mainHost.deadlineSeen() ? 1 : 0,
                peakMegabytes());
    board.setClock(*oldClock);
    return 0;
}
