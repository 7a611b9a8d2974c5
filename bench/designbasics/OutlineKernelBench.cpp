// The vertex graph and the platform shapes under load.

#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The fixed seed gives the same points on each run with the same standard library, so timings can
// be compared. Coordinates stay within 10,000,000 of the origin either way, which callers rely on
// when they size their shapes.
std::vector<CPoint> RandomPoints(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(-10000000, 10000000);
    std::vector<CPoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) points.emplace_back(coordinate(rng), coordinate(rng));
    return points;
}

// Both orders use the same 100,000 points, so a difference in time comes from the insertion order
// alone. The sort compares x only and leaves points of equal x in no particular order.
void AddPoints(benchmark::State& state, bool sweepOrder) {
    std::vector<CPoint> points = RandomPoints(100000, 11);
    if (sweepOrder) std::sort(points.begin(), points.end(), [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
    CShape box(CBox(-20000000, -20000000, 20000000, 20000000));
    // Each point is added under this one side of the box, though none lies on it: the sides are at
    // 20,000,000 and the points reach 10,000,000 at most.
    const POSITION segment = box.FirstPosn();
    for (auto _ : state) {
        // A new list per iteration, so that each one starts from an empty graph.
        auto list = std::make_unique<CVertexList>();
        for (const CPoint& p : points) {
            CVertex* v = nullptr;
            CVertex::Add(v, *list, true, false, &box, segment, p, false);
        }
        benchmark::DoNotOptimize(list->GetCount());
        // Freeing the graph is not part of building it.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void BM_VertexAddRandomOrder(benchmark::State& state) {
    AddPoints(state, false);
}
BENCHMARK(BM_VertexAddRandomOrder)->Unit(benchmark::kMillisecond);

void BM_VertexAddSweepOrder(benchmark::State& state) {
    AddPoints(state, true);
}
BENCHMARK(BM_VertexAddSweepOrder)->Unit(benchmark::kMillisecond);

// A capsule: two half circles joined by straight sides, anticlockwise.
CShape Capsule(const CPoint& centre, int length, int radius, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns a point of the capsule's own frame by the angle, moves it to the centre and rounds to
    // whole units. With length 120000, radius 20000 and angle 0, the first corner is (-60000,
    // -20000) from the centre.
    auto at = [&](double x, double y) {
        return CPoint(static_cast<int>(std::lround(centre.x + x * c - y * s)),
                      static_cast<int>(std::lround(centre.y + x * s + y * c)));
    };
    const double h = length / 2.0;
    CShape shape;
    shape.Start(at(-h, -radius));
    shape.LineTo(at(h, -radius));
    shape.ArcTo(at(h, radius), CAngle::kHalfTurn);
    shape.LineTo(at(-h, radius));
    shape.ArcTo(at(-h, -radius), CAngle::kHalfTurn);
    // The last arc already ends on the start point, as both come from the same arguments, so no
    // closing side is needed.
    shape.SetClosed(true);
    return shape;
}

// The graph of crossing capsules: every segment start and every crossing.
void BuildGraph(std::vector<std::unique_ptr<CShape>>& shapes, CVertexList& list) {
    for (auto& shape : shapes)
        for (POSITION p = shape->FirstPosn(); p; p = shape->NextPosn(p, false)) {
            CVertex* v = nullptr;
            CVertex::Add(v, list, true, false, shape.get(), p, shape->GetSegment(p).Start(), false);
        }
    std::vector<CBox> boxes;
    for (auto& shape : shapes) boxes.push_back(shape->Box());
    std::vector<CLargePoint> crossings;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Runs over ordered pairs, not just j > i: each visit adds vertices to shape i only, so
        // the other shape gets its own when the roles swap.
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            if (i == j || boxes[i].Covers(boxes[j]) == 0) continue;
            CShape* a = shapes[i].get();
            for (POSITION p = a->FirstPosn(); p; p = a->NextPosn(p, false)) {
                // Crossing one segment at a time tells which position p a crossing belongs to.
                CShape single;
                single.AddSegment(a->GetSegment(p));
                crossings.clear();
                single.Crossings(*shapes[j], crossings);
                for (const CLargePoint& c : crossings) {
                    CVertex* v = nullptr;
                    CVertex::Add(v, list, true, false, a, p, CPoint(static_cast<int>(Round(c.x)), static_cast<int>(Round(c.y))),
                                 false);
                }
            }
        }
    }
}

void BM_NormaliseCrossingCapsules(benchmark::State& state) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coordinate(0, 4000000);
    std::uniform_real_distribution<double> turn(0, std::numbers::pi);
    std::vector<std::unique_ptr<CShape>> shapes;
    // Angles up to half a turn are enough, since a capsule turned by half a turn looks the same.
    for (int i = 0; i < 2000; ++i)
        shapes.push_back(std::make_unique<CShape>(Capsule(CPoint(coordinate(rng), coordinate(rng)), 120000, 20000, turn(rng))));
    std::int64_t vertices = 0;
    for (auto _ : state) {
        // Normalising works on the graph, so copies and graph are made afresh each time, with the
        // clock stopped.
        state.PauseTiming();
        std::vector<std::unique_ptr<CShape>> copies;
        for (auto& s : shapes) copies.push_back(std::make_unique<CShape>(*s));
        auto list = std::make_unique<CVertexList>();
        BuildGraph(copies, *list);
        vertices = list->GetCount();
        state.ResumeTiming();
        CVertex::Normalise(*list, true);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_NormaliseCrossingCapsules)->Unit(benchmark::kMillisecond);

// A closed outline of n segments, every fourth an arc, round a wobbly circle.
CShape Wobbly(int n, int radius, double phase) {
    CShape shape;
    auto at = [&](int i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius * (1.0 + 0.1 * std::sin(7 * a + phase));
        return CPoint(static_cast<int>(std::lround(r * std::cos(a))), static_cast<int>(std::lround(r * std::sin(a))));
    };
    shape.Start(at(0));
    // The index wraps at n, so the last segment returns to the start. With n = 1000 that segment
    // is an arc, and the outline has 250 arcs and 750 lines.
    for (int i = 1; i <= n; ++i) {
        if (i % 4 == 0) shape.ArcTo(at(i % n), 200000);
        else shape.LineTo(at(i % n));
    }
    shape.SetClosed(true);
    return shape;
}

void BM_SegmentCrossings1000(benchmark::State& state) {
    // Same size but shifted waves: the two underlying curves meet twice per wave, 14 times in
    // seven waves, before the arcs' bulges are counted.
    const CShape a = Wobbly(1000, 1000000, 0.0), b = Wobbly(1000, 1000000, 1.5);
    std::vector<CLargePoint> crossings;
    for (auto _ : state) {
        // Clearing keeps the vector's memory, and leaves the counter below with one iteration's
        // crossings.
        crossings.clear();
        a.Crossings(b, crossings);
        benchmark::DoNotOptimize(crossings.data());
    }
    state.counters["crossings"] = static_cast<double>(crossings.size());
}
BENCHMARK(BM_SegmentCrossings1000)->Unit(benchmark::kMillisecond);

void BM_NearPoints1000(benchmark::State& state) {
    const CShape a = Wobbly(1000, 1000000, 0.0);
    const std::vector<CPoint> points = RandomPoints(1000, 3);
    for (auto _ : state) {
        // Summing the results keeps each call's work from being optimised away.
        double sum = 0;
        for (const CPoint& p : points) {
            CLargePoint nearest;
            POSITION segment = nullptr;
            sum += a.NearPoint(CLargePoint(p), nearest, segment);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NearPoints1000)->Unit(benchmark::kMillisecond);

} // namespace

// Defines the program's main, so it stands outside the namespace and may appear in only one file
// linked into it.
BENCHMARK_MAIN();
