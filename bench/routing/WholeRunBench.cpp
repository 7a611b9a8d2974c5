// Whole autoroute runs (routing passes, then one optimiser pass) on
// generated boards of 128 to 2,048 two-pin nets: pins on a square grid whose
// side grows with the root of the net count, each net joining two pins a
// few grid steps apart, so that the density stays the same as the board
// grows. Prints the time per connection and its growth against the board of
// half the size (1.0: linear). The board is built outside the timing.
#include "bench/routing/BenchRules.h"
#include "router/routing/JobSettings.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace marrowick;
using board::testing::BoardBuilder;
using board::testing::TestBoard;

constexpr int PITCH = 5000;
constexpr std::uint64_t SEED = 20260060;

std::unique_ptr<TestBoard> gridBoard(int nets) {
    const int side = static_cast<int>(std::ceil(std::sqrt(2.0 * nets))) + 1;
    const int half = (side / 2 + 2) * PITCH;
    auto b = std::make_unique<TestBoard>(
        BoardBuilder().layers(2).clearance(200).nets(nets).box(geometry::AxisBox(-half, -half, half, half)).build());
    bench::useWidthAndThroughVia(*b, 150, 400);
    // Grid places in row order, shuffled within blocks of one row's length:
    // the two pins of a net lie within a few rows and columns.
    std::vector<int> places(static_cast<std::size_t>(side * side));
    std::iota(places.begin(), places.end(), 0);
    geometry::Random random(SEED);
    for (std::size_t start = 0; start < places.size(); start += static_cast<std::size_t>(2 * side)) {
        const std::size_t end = std::min(places.size(), start + static_cast<std::size_t>(2 * side));
        for (std::size_t i = end - 1; i > start; --i)
            std::swap(places[i], places[start + random.below(i - start + 1)]);
    }
    auto at = [&](int place) {
        return geometry::IntegerPoint((place % side - side / 2) * PITCH, (place / side - side / 2) * PITCH);
    };
    for (int k = 0; k < nets; ++k) {
        // Packages in the library, as on a read design: the optimiser then
        // tries its reroutings on board copies.
        b->libraryPin(at(places[static_cast<std::size_t>(2 * k)]), 500, {k + 1});
        b->libraryPin(at(places[static_cast<std::size_t>(2 * k + 1)]), 500, {k + 1});
    }
    return b;
}

void BM_WholeRunGrid(benchmark::State& state) {
    static std::map<int, double> msPerConnection;
    geometry::DiagnosticsCapture quiet;
    const int n = static_cast<int>(state.range(0));
    int unrouted = 0;
    int vias = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TestBoard> b = gridBoard(n);
        routing::HeadlessRoutingHost host(b->board());
        routing::JobSettings settings;
        settings.optimizerPasses = 1;
        settings.threads = 1;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        routing::RoutingPassJob(host, settings, true, true, settings.startRipupCost).run();
        routing::RouteOptimizerJob(host, settings).run();
        state.PauseTiming();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        unrouted = routing::RatsNest(b->board()).incompleteCount();
        vias = static_cast<int>(b->board().allVias().size());
        b.reset();
        state.ResumeTiming();
    }
    const double perConnection = 1000.0 * seconds / n;
    msPerConnection[n] = perConnection;
    state.counters["connections"] = n;
    state.counters["unrouted"] = unrouted;
    state.counters["vias"] = vias;
    state.counters["ms_per_connection"] = perConnection;
    if (const auto half = msPerConnection.find(n / 2); half != msPerConnection.end() && half->second > 0.0)
        state.counters["growth_vs_half"] = perConnection / half->second;
}

// One optimiser pass over the routed board of 256 nets on 1, 2 and 8
// threads: the same trace length on each; the wall time falls with the
// thread count only where the processors are free.
void BM_OptimizerPassThreads(benchmark::State& state) {
    geometry::DiagnosticsCapture quiet;
    const int threads = static_cast<int>(state.range(0));
    double length = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TestBoard> b = gridBoard(256);
        routing::HeadlessRoutingHost host(b->board());
        routing::JobSettings settings;
        routing::RoutingPassJob(host, settings, true, true, settings.startRipupCost).run();
        settings.optimizerPasses = 1;
        settings.threads = threads;
        state.ResumeTiming();
        routing::RouteOptimizerJob(host, settings).run();
        state.PauseTiming();
        length = b->board().totalTraceLength();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["trace_length"] = length;
}

} // namespace

BENCHMARK(BM_OptimizerPassThreads)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WholeRunGrid)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond)->Iterations(1);
