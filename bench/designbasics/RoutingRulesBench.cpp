// Routing rules the host asks while a track is drawn or a pair is checked:
// the coupled lengths of a differential pair (with and without rule check
// areas), a path walk along a long net, and the track style at a point with
// a large net styles table.

#include "designbasics/rules/DiffPairs.h"
#include "designbasics/rules/NetStyles.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNetStyles.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ScmItems.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CLayer* AddCopperLayer(CPcbItems& items, const char* name, int side) {
    CLayerClass* copper = items.FindLayerClass("Copper");
    if (!copper) copper = items.AddLayerClass("Copper", CLayer::kElectricalType);
    CLayer* layer = items.AddLayer(name, copper, CLayer::kElectricalType, side);
    layer->key = side + 1;
    return layer;
}

// A pair routed as two staircases of the given number of segments (steps
// of 1000 units), 100 apart, tracks 10 wide with a gap of 90; with areas,
// 50 rule check areas along the way keep a gap of their own.
struct StaircasePair {
    CPcbDesign design;
    CPcbItems& items = design.PcbItems();
    CLayer* top = AddCopperLayer(items, "Top", 0);
    CDifferentialPair* pair = nullptr;

    StaircasePair(int segments, bool areas) {
        CNet* p = items.AddNet("P", true);
        CNet* n = items.AddNet("N", true);
        pair = items.AddDifferentialPair(p, n);
        pair->AddGap(90);
        CPad* ends[4];
        Route(p, segments, 0, ends[0], ends[1]);
        Route(n, segments, 100, ends[2], ends[3]);
        pair->SetPads(ends[0], ends[1], ends[2], ends[3]);
        if (!areas) return;
        for (int i = 0; i < 50; ++i) {
            const int at = i * segments * 1000 / 100;
            CArea* area = design.AddRuleCheckArea();
            area->SetName(CString(("Area" + std::to_string(i)).c_str()));
            area->Shape() = CBoundaryShape(CShape(CBox(at - 200, at - 200, at + 600, at + 600)));
            CDifferentialGap record;
            record.gap = 90;
            record.areaName = area->GetName();
            pair->AddGap(record);
        }
    }

    void Route(CNet* net, int segments, int shift, CPad*& first, CPad*& last) {
        first = Pad(net, CPoint(-shift, shift));
        CPoint at(-shift, shift);
        std::vector<CPoint> corners;
        for (int i = 0; i < segments; ++i) {
            at = i % 2 == 0 ? CPoint(at.x + 1000, at.y) : CPoint(at.x, at.y + 1000);
            corners.push_back(at);
        }
        last = Pad(net, corners.back());
        CTrack* t = items.AddTrack(net, first, last, 10);
        t->layer = top;
        t->shape.Start(first->GetPosition());
        for (const CPoint& c : corners) t->shape.LineTo(c);
    }
    CPad* Pad(CNet* net, const CPoint& at) {
        CPad* pad = items.AddNode<CPad>(nullptr, CString("1"));
        pad->SetPosition(at);
        items.AddNodeToNet(net, pad);
        return pad;
    }
};

void DiffPairLengths(benchmark::State& state, bool areas) {
    StaircasePair board(static_cast<int>(state.range(0)), areas);
    long l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    for (auto _ : state) {
        CalculateDiffPairLengths(&board.design, board.pair, l1, c1, l2, c2);
        benchmark::DoNotOptimize(c1 + c2);
    }
    state.counters["coupled"] = static_cast<double>(c1);
}
BENCHMARK_CAPTURE(DiffPairLengths, without_areas, false)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DiffPairLengths, with_50_areas, true)->Arg(500)->Unit(benchmark::kMillisecond);

// A net of the given number of tracks from pad to pad through junctions.
void FollowPathAlongNet(benchmark::State& state) {
    CPcbDesign design;
    CPcbItems& items = design.PcbItems();
    CLayer* top = AddCopperLayer(items, "Top", 0);
    CNet* net = items.AddNet("N", true);
    const int count = static_cast<int>(state.range(0));
    CConnectPoint* previous = items.AddNode<CPad>(nullptr, CString("1"));
    items.AddNodeToNet(net, previous);
    CNode* start = previous;
    for (int i = 1; i <= count; ++i) {
        CConnectPoint* next = i == count ? static_cast<CConnectPoint*>(items.AddNode<CPad>(nullptr, CString("2")))
                                         : items.AddNode<CJunction>();
        next->SetPosition(CPoint(i * 100, 0));
        items.AddNodeToNet(net, next);
        items.AddTrack(net, previous, next, 10)->layer = top;
        previous = next;
    }
    const int slot = CWorkspace::Allocate();
    for (auto _ : state) benchmark::DoNotOptimize(FollowPath(start, previous, slot, true));
    CWorkspace::Free(slot);
    state.SetComplexityN(count);
}
BENCHMARK(FollowPathAlongNet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 200 net styles entries (50 bound to areas, ranked before the general
// ones) and 50 rule check areas; the style asked at a point in an area.
void RequiredTrackStyle(benchmark::State& state) {
    CPcbDesign design;
    CPcbItems& items = design.PcbItems();
    CLayer* top = AddCopperLayer(items, "Top", 0);
    CNetClass* fast = items.AddNetClass("Fast");
    CNetStylesTable& table = design.NetStyles();
    table.SetUsingNetStyles(true);
    std::vector<std::unique_ptr<CTrackStyle>> styles;
    for (int i = 0; i < 200; ++i) styles.push_back(std::make_unique<CTrackStyle>("W", 10 + i));
    for (int i = 0; i < 50; ++i) {
        const CString name(("Area" + std::to_string(i)).c_str());
        CArea* area = design.AddRuleCheckArea();
        area->SetName(name);
        const int x = (i % 10) * 1000, y = (i / 10) * 1000;
        area->Shape() = CBoundaryShape(CShape(CBox(x, y, x + 1500, y + 1500)));
        table.AddNetStyles(nullptr, styles[i].get(), nullptr, "Fast", -1, 3, nullptr, "", name);
    }
    for (int i = 50; i < 199; ++i)
        table.AddNetStyles(nullptr, styles[i].get(), nullptr, CString(("Other" + std::to_string(i)).c_str()), -1, 3,
                           nullptr, "", "");
    table.AddNetStyles(nullptr, styles[199].get(), nullptr, "Fast", -1, 3, nullptr, "", "");
    CPoint point(4200, 3300);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetRequiredTrackStyle(&design, fast, top, nullptr, nullptr, &point, nullptr));
}
BENCHMARK(RequiredTrackStyle)->Unit(benchmark::kMicrosecond);

} // namespace
