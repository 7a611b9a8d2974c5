// Clearance outlines, made once per item in the host's checks: track bands
// and thermal relief gaps.

#include "designbasics/clearance/ClearanceShapes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

struct Segment {
    CPoint start, end;
};

std::vector<Segment> RandomSegments(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(-10000000, 10000000), step(-500000, 500000);
    std::vector<Segment> segments;
    for (int i = 0; i < count; ++i) {
        const CPoint a(coordinate(rng), coordinate(rng));
        segments.push_back({a, CPoint(a.x + step(rng), a.y + step(rng))});
    }
    return segments;
}

// Into one outline again and again, as a check loop does.
void TrackOutline(benchmark::State& state, int sweep) {
    const std::vector<Segment> segments = RandomSegments(1024, 5);
    CBoundaryShape band;
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = segments[i++ & 1023];
        CreateShape(&band, 25000, s.start, s.end, CAngle(sweep), true);
        benchmark::DoNotOptimize(band.CountSegments());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TrackOutlineStraight(benchmark::State& state) {
    TrackOutline(state, 0);
}
BENCHMARK(BM_TrackOutlineStraight);

void BM_TrackOutlineArc(benchmark::State& state) {
    TrackOutline(state, 9000000);
}
BENCHMARK(BM_TrackOutlineArc);

// All four gaps of a four-spoke relief of a rectangular pad.
void BM_ThermalGapsFourSpokes(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<CBoundaryShape> gap(CreateShape(kRectangle, 160000, 80000, 0, CAngle(), CPoint(1000, 2000),
                                                            25000, 15000, i, CAngle(4500000), 4, false));
            benchmark::DoNotOptimize(gap.get());
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThermalGapsFourSpokes);

} // namespace
