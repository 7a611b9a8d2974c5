// Time per connection on the fixture boards of the end-to-end tests: the
// search, the tracing and the insertion of one connection (the board is
// built again outside the timing for every run). The counters of the last
// run are reported with the time.
#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/tests/RoutingFixtures.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace marrowick;
using routing::testing::FixtureKind;
using routing::testing::RoutingFixture;

void routeFixture(benchmark::State& state, board::AngleRule rule, FixtureKind kind) {
    geometry::DiagnosticsCapture quiet;
    routing::ConnectionCounters counters;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<RoutingFixture>(rule, kind);
        auto router = std::make_unique<routing::ConnectionRouter>(f->b.board(), 1, false);
        const routing::RouteParameters parameters(f->b.board(), RoutingFixture::NET, f->settings);
        router->prepare(RoutingFixture::NET, nullptr, std::nullopt);
        board::ItemSet ripped;
        state.ResumeTiming();
        const routing::ConnectionOutcome outcome = router->routeConnection({f->left}, {f->right}, parameters, ripped);
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        counters = router->counters();
        // The router and the board are not part of the connection.
        router.reset();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(counters.searchSteps);
    state.counters["pushes"] = static_cast<double>(counters.frontierPushes);
    state.counters["cells"] = static_cast<double>(counters.cellsGrown);
    state.counters["queries"] = static_cast<double>(counters.treeQueries);
    state.counters["shoves"] = static_cast<double>(counters.shoveChecks);
}

void BM_Connection45Straight(benchmark::State& s) { routeFixture(s, board::AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT); }
void BM_Connection45Detour(benchmark::State& s) { routeFixture(s, board::AngleRule::DIAGONAL_45, FixtureKind::DETOUR); }
void BM_Connection45Via(benchmark::State& s) { routeFixture(s, board::AngleRule::DIAGONAL_45, FixtureKind::VIA_NEEDED); }
void BM_Connection45Blocked(benchmark::State& s) { routeFixture(s, board::AngleRule::DIAGONAL_45, FixtureKind::BLOCKED); }
void BM_Connection90Detour(benchmark::State& s) { routeFixture(s, board::AngleRule::ORTHOGONAL_90, FixtureKind::DETOUR); }
void BM_Connection90Via(benchmark::State& s) { routeFixture(s, board::AngleRule::ORTHOGONAL_90, FixtureKind::VIA_NEEDED); }

// What a routing pass pays for the new router of every connection: the
// via-site grid and an arena (recycled from the router before).
void BM_RouterPerConnection(benchmark::State& state) {
    RoutingFixture f(board::AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    for (auto _ : state) {
        routing::ConnectionRouter router(f.b.board(), 1, false);
        benchmark::DoNotOptimize(router.viaSiteGrid().tileCount());
    }
}

BENCHMARK(BM_RouterPerConnection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection45Straight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection45Detour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection45Via)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection45Blocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection90Detour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Connection90Via)->Unit(benchmark::kMicrosecond);

} // namespace
