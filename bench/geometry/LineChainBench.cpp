/*
 * Times building a line chain from corner points and computing its offset shapes. Both benchmarks
 * make their trace before the loop, from a fixed seed. The offset benchmark also reports
 * allocations per iteration, with the starting count taken after the chain is built.
 */
#include "BenchAllocations.h"

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace marrowick::geometry;

namespace {

// A trace of `segments` octilinear (or free-angle) segments that wanders
// without reversing.
std::vector<IntegerPoint> tracePoints(int segments, bool octilinear) {
    // The directions go round in 45 degree steps, so neighbouring indices are neighbouring
    // directions.
    static const IntegerVector steps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    Random random(2024);
    std::vector<IntegerPoint> points{{0, 0}};
    int heading = 0;
    for (int i = 0; i < segments; ++i) {
        // A copy, as emplace_back may move the vector's storage.
        const IntegerPoint last = points.back();
        if (octilinear) {
            // Adding 1 or 7 modulo 8 turns one step left or right: from 0 to 1 or 7. A segment
            // thus never continues straight or doubles back.
            heading = (heading + (random.below(2) ? 1 : 7)) % 8;
            const std::int32_t length = 200 + static_cast<std::int32_t>(random.below(3000));
            points.emplace_back(last.x + steps[heading].x * length, last.y + steps[heading].y * length);
        } else {
            // x grows by at least 200 each time, so a free-angle trace cannot reverse, while y
            // moves by -1500 to 1499.
            points.emplace_back(last.x + 200 + static_cast<std::int32_t>(random.below(3000)),
                                last.y - 1500 + static_cast<std::int32_t>(random.below(3000)));
        }
    }
    return points;
}

void BM_LineChainOffsetShapes(benchmark::State& state) {
    const std::vector<IntegerPoint> points = tracePoints(static_cast<int>(state.range(0)), state.range(1) != 0);
    const LineChainPtr chain = LineChain::create(std::span<const IntegerPoint>(points));
    std::size_t shapes = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        std::vector<ConvexPolygonShapePtr> result = chain->offsetShapes(125);
        shapes = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    bench::reportAllocations(state, before);
    // An item is one offset shape, not one segment.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes));
}
BENCHMARK(BM_LineChainOffsetShapes)
    ->ArgNames({"segments", "octilinear"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_LineChainFromPoints(benchmark::State& state) {
    const std::vector<IntegerPoint> points = tracePoints(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        LineChainPtr chain = LineChain::create(std::span<const IntegerPoint>(points));
        benchmark::DoNotOptimize(chain->corners().data());
    }
    // Here an item is one segment of the trace, one fewer than its points.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LineChainFromPoints)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
