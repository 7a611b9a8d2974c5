// The controller's worker thread on complex_hierarchy: how long a stop
// takes, how long the worker holds the board at most, what a paint costs
// while the worker runs, and a run of the worker against the same routing
// without the controller.
#include "bench/interaction/ExampleBoard.h"
#include "bench/interaction/NullGraphics.h"
#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/PinFanoutJob.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <shared_mutex>
#include <thread>

namespace {

using namespace marrowick;
using Clock = std::chrono::steady_clock;

using bench::NullGraphics;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A board whose routing passes run without the optimiser.
std::unique_ptr<bench::ExampleBoard> routingBoard(const char* file = "complex_hierarchy.dsn") {
    auto b = std::make_unique<bench::ExampleBoard>(file);
    b->controller.getSettings()->routingJob().setOptimizerOn(false);
    return b;
}

// Until the worker has routed a few connections (each posts a repaint).
void waitForProgress(bench::ExampleBoard& b, int repaints) {
    while (b.controller.isBusy() && b.view.postedCount() < repaints)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// From the click to busy released, in the middle of the routing passes.
void BM_WorkerStopLatency(benchmark::State& state) {
    for (auto _ : state) {
        const std::unique_ptr<bench::ExampleBoard> b = routingBoard();
        b->controller.autorouteBoard();
        waitForProgress(*b, 20);
        const Clock::time_point start = Clock::now();
        b->controller.requestStop();
        while (b->controller.isBusy()) std::this_thread::yield();
        state.SetIterationTime(secondsSince(start));
        b->controller.joinWorker();
    }
}
BENCHMARK(BM_WorkerStopLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest wait of a reader for the board during two routing passes: the
// longest step the worker holds the write lock for.
void BM_WorkerLongestWriteLock(benchmark::State& state) {
    double longest = 0.0;
    for (auto _ : state) {
        const std::unique_ptr<bench::ExampleBoard> b = routingBoard();
        b->controller.getSettings()->routingJob().setMaxRoutingPasses(2);
        board::RouterBoard& board = *b->controller.getBoard();
        b->controller.autorouteBoard();
        while (b->controller.isBusy()) {
            const Clock::time_point start = Clock::now();
            { const std::shared_lock lock(board.mutex()); }
            longest = std::max(longest, secondsSince(start));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        b->controller.joinWorker();
    }
    state.counters["longest_hold_ms"] = longest * 1000.0;
}
BENCHMARK(BM_WorkerLongestWriteLock)->Unit(benchmark::kMillisecond)->Iterations(1);

// One paint while the worker routes: a full frame when the worker is
// between steps, nothing (the last frame stays) while it holds the board.
void BM_PaintWhileBusy(benchmark::State& state) {
    const std::unique_ptr<bench::ExampleBoard> b = routingBoard();
    NullGraphics graphics;
    b->controller.autorouteBoard();
    int kept = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!b->controller.paint(&graphics)) ++kept;
        state.SetIterationTime(secondsSince(start));
        state.PauseTiming();
        b->view.runPosted();
        state.ResumeTiming();
    }
    state.counters["last_frame_kept"] = benchmark::Counter(kept, benchmark::Counter::kAvgIterations);
    b->controller.requestStop();
    b->controller.joinWorker();
}
BENCHMARK(BM_PaintWhileBusy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// The routing of a board through the controller's worker, and the same jobs
// with a window-less host on the calling thread (as boardtool route runs
// them).
void BM_RouteThroughWorker(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench::ExampleBoard> b = routingBoard("ecc83-pp.dsn");
        state.ResumeTiming();
        b->controller.autorouteBoard();
        b->controller.joinWorker();
    }
}
BENCHMARK(BM_RouteThroughWorker)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RouteHeadless(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench::ExampleBoard> b = routingBoard("ecc83-pp.dsn");
        board::RouterBoard& board = *b->controller.getBoard();
        const board::RoutingJobSettings& settings = b->controller.getSettings()->routingJob();
        state.ResumeTiming();
        routing::HeadlessRoutingHost host(board);
        host.settings() = routing::BoardJobSettings::routeSettings(settings, board);
        routing::JobSettings job = routing::BoardJobSettings::jobSettings(settings);
        if (job.fanout) routing::PinFanoutJob::run(host, job);
        if (job.autoroute) routing::RoutingPassJob(host, job, !job.fanout, true, job.startRipupCost).run();
    }
}
BENCHMARK(BM_RouteHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
