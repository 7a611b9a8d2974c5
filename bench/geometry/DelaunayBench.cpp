/*
 * Times the triangulation of points, once scattered at random and once on a regular grid. Each
 * benchmark builds its point set first and hands it to one shared loop, so only the triangulation
 * and the fetching of its edges are timed.
 */
#include "router/geometry/DelaunayTriangulation.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using marrowick::geometry::DelaunayTriangulation;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::Random;
using marrowick::geometry::TriangulationInput;

namespace {

class PointInput : public TriangulationInput {
public:
    explicit PointInput(IntegerPoint point) : point_(point) {}
    std::vector<IntegerPoint> points() const override { return {point_}; }

private:
    IntegerPoint point_;
};

// Owns the inputs and the pointers to them that the triangulation takes. Moving a set keeps the
// pointers valid, as the vector's storage moves along; a copy would still point into the original.
struct PointSet {
    std::vector<PointInput> inputs;
    std::vector<const TriangulationInput*> pointers;

    void finish() {
        // Call once, after the last input is added: growth of inputs could move the elements and
        // leave the pointers dangling.
        for (const auto& input : inputs) pointers.push_back(&input);
    }
};

// Pins spread at random over a 1 m board in units of 0.1 um.
PointSet randomPoints(int count) {
    PointSet set;
    Random random(4711);
    set.inputs.reserve(count);
    for (int i = 0; i < count; ++i)
        set.inputs.emplace_back(IntegerPoint::unchecked(static_cast<std::int32_t>(random.below(10'000'000)),
                                                        static_cast<std::int32_t>(random.below(10'000'000))));
    set.finish();
    return set;
}

// Pins on a square grid: every quadrilateral is cocircular and every chord
// horizontal or vertical.
PointSet gridPoints(int count) {
    PointSet set;
    // The side is rounded, so the grid need not hold exactly count points: 20000 gives a side of
    // 141 and 19881 points.
    const int side = static_cast<int>(std::lround(std::sqrt(count)));
    set.inputs.reserve(static_cast<std::size_t>(side) * side);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) set.inputs.emplace_back(IntegerPoint::unchecked(x * 2540, y * 2540));
    set.finish();
    return set;
}

void runTriangulation(benchmark::State& state, const PointSet& set) {
    std::size_t edgeCount = 0;
    for (auto _ : state) {
        DelaunayTriangulation triangulation(set.pointers);
        edgeCount = triangulation.edges().size();
        benchmark::DoNotOptimize(edgeCount);
    }
    // Uses the real size of the set, because a grid may differ from the benchmark argument.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.pointers.size()));
    state.counters["edges"] = static_cast<double>(edgeCount);
}

void BM_DelaunayRandomPoints(benchmark::State& state) {
    runTriangulation(state, randomPoints(static_cast<int>(state.range(0))));
}

void BM_DelaunayGridPoints(benchmark::State& state) {
    runTriangulation(state, gridPoints(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_DelaunayRandomPoints)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayGridPoints)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
