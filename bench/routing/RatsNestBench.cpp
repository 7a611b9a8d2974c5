// The rats nest of a board: per net a triangulation and a spanning tree, so
// the time should grow about as m log m with the m items of a net.
#include "router/routing/RatsNest.h"

#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace marrowick;

// One net of unconnected pins at random places (and a second net of a
// quarter as many, so that more than one net is built).
board::testing::TestBoard pinBoard(int pins) {
    board::testing::TestBoard b =
        board::testing::BoardBuilder().layers(2).clearance(100).nets(2).box({-1000000, -1000000, 1000000, 1000000}).build();
    geometry::Random random(11);
    for (int i = 0; i < pins + pins / 4; ++i) {
        const int x = static_cast<int>(random.below(1900000)) - 950000;
        const int y = static_cast<int>(random.below(1900000)) - 950000;
        b.pin({x, y}, 200, {i < pins ? 1 : 2});
    }
    return b;
}

void BM_RatsNestOfBoard(benchmark::State& state) {
    const board::testing::TestBoard b = pinBoard(static_cast<int>(state.range(0)));
    int count = 0;
    for (auto _ : state) {
        const routing::RatsNest nest(b.board());
        count = nest.incompleteCount();
        benchmark::DoNotOptimize(count);
    }
    state.counters["airLines"] = count;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RatsNestOfBoard)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
