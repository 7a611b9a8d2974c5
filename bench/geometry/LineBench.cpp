// Exact line intersections and side tests, the innermost geometry of the
// router. The "allocs" counter is the heap allocations per iteration.
#include "BenchAllocations.h"

#include "router/geometry/Line.h"
#include "router/geometry/Point.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace marrowick::geometry;

namespace {

// Within a quarter of the limit, so that octilinear crossings stay within it.
std::int32_t coordinate(std::mt19937_64& rng) {
    const std::int32_t range = CoordinateLimits::LIMIT / 4;
    return static_cast<std::int32_t>(rng() % (2 * range + 1)) - range;
}

// Pairs of lines through random points within the limit.
std::vector<Line> randomLines(bool octilinear, std::size_t count) {
    static const IntegerVector kOctilinear[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    std::mt19937_64 rng(1234);
    std::vector<Line> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const IntegerPoint a(coordinate(rng), coordinate(rng));
        if (octilinear)
            lines.emplace_back(a, a.translateBy(kOctilinear[i % 4]));
        else
            lines.emplace_back(a, IntegerPoint(coordinate(rng), coordinate(rng)));
    }
    return lines;
}

void intersect(benchmark::State& state, bool octilinear) {
    const std::vector<Line> lines = randomLines(octilinear, 1024);
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        Point p = lines[i].intersection(lines[(i + 1) & 1023]);
        benchmark::DoNotOptimize(p);
        i = (i + 1) & 1023;
    }
    bench::reportAllocations(state, before);
}

void BM_LineIntersectionOctilinear(benchmark::State& state) { intersect(state, true); }
void BM_LineIntersectionGeneral(benchmark::State& state) { intersect(state, false); }
BENCHMARK(BM_LineIntersectionOctilinear);
BENCHMARK(BM_LineIntersectionGeneral);

// Side tests of the exact (rational) crossing points of general lines.
void BM_SideOfExactPoint(benchmark::State& state) {
    const std::vector<Line> lines = randomLines(false, 1024);
    std::vector<Point> points;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Point p = lines[i].intersection(lines[(i + 1) & 1023]);
        if (p.isExact() && !p.isInfinite()) points.push_back(p);
    }
    const std::size_t n = points.size();
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        LineSide s = lines[i & 1023].sideOf(points[i % n]);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_SideOfExactPoint);

void BM_SideOfIntegerPoint(benchmark::State& state) {
    const std::vector<Line> lines = randomLines(false, 1024);
    std::size_t i = 0;
    for (auto _ : state) {
        LineSide s = lines[i].sideOf(lines[(i + 1) & 1023].a());
        benchmark::DoNotOptimize(s);
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_SideOfIntegerPoint);

// The side of the meeting point of two lines: floating first, exact when near.
void BM_SideOfIntersection(benchmark::State& state) {
    const std::vector<Line> lines = randomLines(false, 1024);
    std::size_t i = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        LineSide s = lines[i].sideOfIntersection(lines[(i + 1) & 1023], lines[(i + 2) & 1023]);
        benchmark::DoNotOptimize(s);
        i = (i + 1) & 1023;
    }
    bench::reportAllocations(state, before);
}
BENCHMARK(BM_SideOfIntersection);

} // namespace
