// The hot queries of a board check: nearest points of pads against a large
// copper area with many cut-outs, the DRC area set-up of a long outline and
// the gap of two segments.

#include "designbasics/clearance/CDrcAreas.h"
#include "designbasics/clearance/CItemDistance.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CDesign.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// A copper area 40 x 25 cells of 1000 units with a 300-unit square cut-out
// in each (1000 cut-outs), and 10,000 small square pads scattered over it:
// some in cut-outs, some on the copper, some beside it.
struct CopperBoard {
    CCommonShape copper;
    std::vector<std::unique_ptr<CBoundaryShape>> pads;
    CopperBoard() {
        copper = CCommonShape(CBoundaryShape(CShape(CBox(0, 0, 40000, 25000))));
        for (int i = 0; i < 1000; ++i) {
            const int x = (i % 40) * 1000 + 350, y = (i / 40) * 1000 + 350;
            copper.AddCutout(CShape(CBox(x, y, x + 300, y + 300)));
        }
        std::mt19937 random(5);
        std::uniform_int_distribution<int> x(-2000, 42000), y(-2000, 27000);
        for (int i = 0; i < 10000; ++i) {
            const int px = x(random), py = y(random);
            pads.push_back(std::make_unique<CBoundaryShape>(CShape(CBox(px, py, px + 40, py + 40))));
        }
    }
};

void NearPointsAgainstCopper(benchmark::State& state, bool withMap) {
    static CopperBoard board;
    int slot = -1;
    if (withMap) CItemDistance::ApplyCopperCutoutMap(&board.copper, slot);
    CPoint points[2];
    POSITION positions[2];
    std::size_t i = 0;
    for (auto _ : state) {
        const long d =
            CItemDistance::NearPoints(&board.copper, board.pads[i].get(), points, positions, withMap ? slot : -1);
        benchmark::DoNotOptimize(d);
        if (++i == board.pads.size()) i = 0;
    }
    if (slot != -1) CWorkspace::Free(slot);
    state.SetItemsProcessed(state.iterations());
}

void BM_NearPointsCopperWithCutoutMap(benchmark::State& state) {
    NearPointsAgainstCopper(state, true);
}
BENCHMARK(BM_NearPointsCopperWithCutoutMap);

void BM_NearPointsCopperWithoutCutoutMap(benchmark::State& state) {
    NearPointsAgainstCopper(state, false);
}
BENCHMARK(BM_NearPointsCopperWithoutCutoutMap);

// A 1000-sided outline (a polygon round a circle) against 100 rule check
// areas scattered over it.
void BM_DrcAreaSetup(benchmark::State& state) {
    CShape ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * M_PI * i / 1000;
        const CPoint p(static_cast<int>(std::lround(50000 * std::cos(a))), static_cast<int>(std::lround(50000 * std::sin(a))));
        if (i == 0) ring.Start(p);
        else ring.LineTo(p);
    }
    ring.Close();
    const CBoundaryShape outline(ring);
    CDesign design;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> c(-60000, 50000), s(2000, 15000);
    for (int i = 0; i < 100; ++i) {
        const int x = c(random), y = c(random);
        design.AddRuleCheckArea()->Shape() = CBoundaryShape(CShape(CBox(x, y, x + s(random), y + s(random))));
    }
    for (auto _ : state) {
        CSegAreaIntersectList* list = nullptr;
        benchmark::DoNotOptimize(CDrcAreas::SetupShapeDrcAreaIntersections(&design, &outline, nullptr, nullptr, list));
        delete list;
    }
}
BENCHMARK(BM_DrcAreaSetup)->Unit(benchmark::kMillisecond);

// Two segment items measured edge to edge through the item query, as the
// host asks for two track segments.
void BM_SegmentGaps(benchmark::State& state) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> c(0, 100000);
    std::vector<std::unique_ptr<CCommonSegment>> segments;
    for (int i = 0; i < 1024; ++i)
        segments.push_back(std::make_unique<CCommonSegment>(
            CSegment(CPoint(c(random), c(random)), CPoint(c(random), c(random))), 250));
    CCommonSegment probe(CSegment(CPoint(50000, 0), CPoint(50000, 1000)), 250);
    CPoint points[2];
    POSITION positions[2];
    CLayer* layer = nullptr;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CItemDistance::NearPoints(&probe, segments[i].get(), layer, points, positions, -1, -1, true));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SegmentGaps);

} // namespace
