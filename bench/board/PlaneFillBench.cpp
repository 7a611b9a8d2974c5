// The pour of a plane crossed by many foreign traces: poured in one go or
// tile by tile, and poured again after one trace came and went (a kept
// tiled fill pours only the tiles near it; a fill of one tile pours all).

#include "router/board/CopperArea.h"
#include "router/board/PlaneFill.h"
#include "router/board/RouterBoard.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using marrowick::board::PlaneFill;
using marrowick::board::testing::BoardBuilder;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::AxisBox;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::Random;

// A 100,000-unit plane of net 1 on the bottom layer, 50 through pins of net
// 1 and 300 short traces of net 2 on the plane's layer.
struct PlaneFillBenchBoard {
    TestBoard b = BoardBuilder().clearance(200).nets(3).box(AxisBox(-60000, -60000, 60000, 60000)).build();
    std::shared_ptr<marrowick::board::CopperArea> plane =
        b.copperArea(AxisBox(-50000, -50000, 50000, 50000), 1, {1}, false);

    PlaneFillBenchBoard() {
        Random random(5);
        const auto coordinate = [&random] { return static_cast<std::int32_t>(random.below(96000)) - 48000; };
        for (int i = 0; i < 50; ++i) b.pin({coordinate(), coordinate()}, 400, {1}, 0, 1);
        for (int i = 0; i < 300; ++i) {
            const IntegerPoint a(coordinate(), coordinate());
            b.trace({a, {a.x + 4000, a.y + 2000}}, 1, 100, {2});
        }
    }
};

// Argument: tiles per side (1: in one go).
void BM_PlaneFillWhole(benchmark::State& state) {
    PlaneFillBenchBoard f;
    for (auto _ : state) {
        PlaneFill fill(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(fill.pieceCount(*f.plane));
    }
}
BENCHMARK(BM_PlaneFillWhole)->Arg(1)->Arg(PlaneFill::TILES_PER_SIDE)->Unit(benchmark::kMillisecond);

// One trace laid and removed: two changes, each followed by a query.
void BM_PlaneFillAfterChange(benchmark::State& state) {
    PlaneFillBenchBoard f;
    PlaneFill fill(static_cast<int>(state.range(0)));
    fill.pieceCount(*f.plane);
    Random random(7);
    for (auto _ : state) {
        const IntegerPoint a(static_cast<std::int32_t>(random.below(90000)) - 45000,
                             static_cast<std::int32_t>(random.below(90000)) - 45000);
        const auto trace = f.b.trace({a, {a.x + 3000, a.y}}, 1, 100, {2});
        benchmark::DoNotOptimize(fill.pieceCount(*f.plane));
        f.b->removeItem(*trace);
        benchmark::DoNotOptimize(fill.pieceCount(*f.plane));
    }
}
BENCHMARK(BM_PlaneFillAfterChange)->Arg(1)->Arg(PlaneFill::TILES_PER_SIDE)->Unit(benchmark::kMillisecond);

} // namespace
