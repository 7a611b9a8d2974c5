// The outline kernel's main services under load: merging the copper of a
// routed layer, growing a plate outline with cut-outs, breaking cut-outs.

#include "designbasics/tests/OutlineShapes.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace shapes;

void BM_MergeRoutedLayer(benchmark::State& state) {
    const std::vector<CBoundaryShape> copper = RoutedLayer(static_cast<int>(state.range(0)), 17);
    long segments = 0;
    for (const CBoundaryShape& b : copper) segments += b.CountSegments();
    // The vertices of the union's first graph (the points where pieces meet,
    // and a start on each piece that meets none), found outside the timing:
    // the merge's growth is measured against segments plus crossings.
    long crossings = 0;
    {
        CShapeInfo::AllocateShapeInfoWs();
        {
            CComplexShape shape;
            for (const CBoundaryShape& b : copper) shape.AddBoundary(b);
            shape.Normalise();
            CVertexList graph;
            shape.FindIntersections(graph, true, true);
            POSITION pos = nullptr;
            for (CVertex* v = graph.First(pos); v; v = graph.Next(pos))
                if (!v->IsDeleted()) ++crossings;
        }
        CShapeInfo::FreeShapeInfoWs();
    }
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CComplexShape shape;
        for (const CBoundaryShape& b : copper) shape.AddBoundary(b);
        state.ResumeTiming();
        count = shape.Merge();
        benchmark::DoNotOptimize(count);
    }
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["crossings"] = static_cast<double>(crossings);
    state.counters["outlines"] = count;
}
BENCHMARK(BM_MergeRoutedLayer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A plate of 4,000 segments (a wavy outline of about 100 mm across) with 25
// cut-outs, grown and shrunk by 0.2 mm.
CBoundaryShape Plate() {
    CShape outline;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = 5000000 + 150000 * std::sin(23 * a);
        const CPoint p(static_cast<int>(std::lround(r * std::cos(a))), static_cast<int>(std::lround(r * std::sin(a))));
        if (i == 0) outline.Start(p);
        else outline.LineTo(p);
    }
    outline.Close();
    CBoundaryShape plate(outline);
    for (int i = 0; i < 25; ++i) {
        const int x = -3000000 + (i % 5) * 1500000, y = -3000000 + (i / 5) * 1500000;
        if (i % 2 == 0) plate.AddCutout(CShape::Circle(CPoint(x, y), 300000));
        else plate.AddCutout(CShape(CBox(x - 250000, y - 250000, x + 250000, y + 250000)));
    }
    return plate;
}

void BM_GrowPlate(benchmark::State& state) {
    CBoundaryShape plate = Plate();
    for (auto _ : state) {
        CComplexShape grown;
        grown.Grow(&plate, static_cast<long>(state.range(0)), false, 3);
        benchmark::DoNotOptimize(grown.GetCount());
    }
}
BENCHMARK(BM_GrowPlate)->Arg(20000)->Arg(-20000)->Unit(benchmark::kMillisecond);

void BM_BreakCutouts100(benchmark::State& state) {
    CBoundaryShape plate = Box(0, 0, 10000000, 10000000);
    for (int i = 0; i < 100; ++i) {
        const int x = 500000 + (i % 10) * 1000000, y = 500000 + (i / 10) * 1000000;
        plate.AddCutout(CShape::Circle(CPoint(x + (i * 7919) % 200000, y), 200000));
    }
    for (auto _ : state) {
        CComplexShape broken;
        broken.BreakCutouts(&plate);
        benchmark::DoNotOptimize(broken.GetCount());
    }
}
BENCHMARK(BM_BreakCutouts100)->Unit(benchmark::kMillisecond);

} // namespace
