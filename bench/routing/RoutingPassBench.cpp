// A whole autoroute run (routing passes with rip-up until the stop rule or
// completion) on generated boards of n two-pin nets in rows: straight
// neighbours, or pairs whose ends swap rows so that the two nets of a pair
// cross and take one layer each. Doubling n (16, 32, 64, 128) shows how the
// run time grows with the connection count; the optimiser's run on the
// routed crossing pairs likewise. The board is built outside the timing.
#include "bench/routing/BenchRules.h"
#include "router/routing/JobSettings.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

using namespace marrowick;
using board::testing::BoardBuilder;
using board::testing::TestBoard;

constexpr int SPACING = 4000;

std::unique_ptr<TestBoard> rowBoard(int n, bool crossingPairs) {
    // Tall enough for the rows, with room above and below.
    const int halfHeight = std::max(100000, (n / 2 + 4) * SPACING);
    auto b = std::make_unique<TestBoard>(BoardBuilder()
                                             .layers(2)
                                             .clearance(200)
                                             .nets(n)
                                             .box(geometry::AxisBox(-100000, -halfHeight, 100000, halfHeight))
                                             .build());
    bench::useWidthAndThroughVia(*b, 200, 400);
    for (int i = 0; i < n; ++i) {
        const int y = (i - n / 2) * SPACING;
        // The partner row of a pair: the next one for even i, the one before for odd i.
        const int other = crossingPairs ? y + (i % 2 == 0 ? SPACING : -SPACING) : y;
        b->pin({-40000, y}, 500, {i + 1});
        b->pin({40000, other}, 500, {i + 1});
    }
    return b;
}

void routeBoard(benchmark::State& state, bool crossingPairs) {
    geometry::DiagnosticsCapture quiet;
    const int n = static_cast<int>(state.range(0));
    int unrouted = 0;
    int vias = 0;
    int passes = 0;
    double length = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TestBoard> b = rowBoard(n, crossingPairs);
        routing::HeadlessRoutingHost host(b->board());
        routing::JobSettings settings;
        settings.maxPasses = 10;
        state.ResumeTiming();
        routing::RoutingPassJob job(host, settings, true, true, settings.startRipupCost);
        job.run();
        state.PauseTiming();
        unrouted = routing::RatsNest(b->board()).incompleteCount();
        vias = static_cast<int>(b->board().allVias().size());
        length = b->board().totalTraceLength();
        passes = job.passesRun();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["connections"] = n;
    state.counters["unrouted"] = unrouted;
    state.counters["vias"] = vias;
    state.counters["length"] = length;
    state.counters["passes"] = passes;
}

// The optimiser after a routing run on crossing pairs; only the optimiser
// is timed.
void BM_OptimizeCrossingPairs(benchmark::State& state) {
    geometry::DiagnosticsCapture quiet;
    const int n = static_cast<int>(state.range(0));
    int passes = 0;
    double length = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TestBoard> b = rowBoard(n, true);
        routing::HeadlessRoutingHost host(b->board());
        routing::JobSettings settings;
        settings.maxPasses = 10;
        routing::RoutingPassJob(host, settings, true, true, settings.startRipupCost).run();
        state.ResumeTiming();
        routing::RouteOptimizerJob job(host, settings);
        job.run();
        state.PauseTiming();
        passes = job.passesRun();
        length = b->board().totalTraceLength();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["connections"] = n;
    state.counters["passes"] = passes;
    state.counters["length"] = length;
}

void BM_AutorouteStraightRows(benchmark::State& state) { routeBoard(state, false); }
void BM_AutorouteCrossingPairs(benchmark::State& state) { routeBoard(state, true); }

} // namespace

BENCHMARK(BM_AutorouteStraightRows)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutorouteCrossingPairs)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OptimizeCrossingPairs)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(1);
