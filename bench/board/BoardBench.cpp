#include "GeneratedBoard.h"

#include "router/board/SearchTreeSet.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

using marrowick::board::ConnectionScope;
using marrowick::board::ItemSearchTree;
using marrowick::board::LockLevel;
using marrowick::geometry::AxisBox;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::LineChain;
using marrowick::geometry::Random;
using marrowick::geometry::TreeSearchHit;

namespace {

// Random boxes of 500 to 3000 units on one layer: the overlap query of the
// default tree into a reused buffer.
void BM_OverlapQuery(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    ItemSearchTree& tree = g.board->searchTrees().defaultTree();
    Random random(11);
    std::vector<AxisBox> queries;
    for (int i = 0; i < 1024; ++i) {
        const int x = static_cast<int>(random.below(static_cast<std::uint64_t>(g.extent)));
        const int y = static_cast<int>(random.below(static_cast<std::uint64_t>(g.extent)));
        const int size = 500 + static_cast<int>(random.below(2500));
        queries.emplace_back(x, y, x + size, y + size);
    }
    std::vector<TreeSearchHit> hits;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        hits.clear();
        tree.collectHits(queries[i & 1023], static_cast<int>(i & 3), {}, hits);
        found += hits.size();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapQuery)->Arg(10000)->Arg(100000);

// The clearance query of an object of the default class: the query grows by
// the largest clearance and each hit is checked against its own.
void BM_ClearanceQuery(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    ItemSearchTree& tree = g.board->searchTrees().defaultTree();
    std::vector<TreeSearchHit> hits;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& trace = g.traces[i++ % g.traces.size()];
        hits.clear();
        tree.overlappingObjectsBoth(*trace->treeShape(0), trace->getLayer(), trace->nets(), 1, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearanceQuery)->Arg(10000)->Arg(100000);

// The contacts of a trace at its end corner and of a via at its centre.
void BM_ContactQuery(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& trace = g.traces[i % g.traces.size()];
        benchmark::DoNotOptimize(trace->contactsAtEnd());
        const auto& via = g.vias[i % g.vias.size()];
        benchmark::DoNotOptimize(via->normalContacts());
        ++i;
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ContactQuery)->Arg(10000)->Arg(100000);

// A new three-segment trace inserted into the board and removed again.
void BM_InsertRemove(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    Random random(13);
    const std::vector<int> nets{1};
    for (auto _ : state) {
        const int x = static_cast<int>(random.below(static_cast<std::uint64_t>(g.extent)));
        const int y = static_cast<int>(random.below(static_cast<std::uint64_t>(g.extent)));
        const std::vector<IntegerPoint> corners{{x, y}, {x + 1000, y}, {x + 1500, y + 500}, {x + 1500, y + 2000}};
        auto trace = g.board->createPathTrace(LineChain::create(std::span<const IntegerPoint>(corners)), 0, 50, nets, 1,
                                              LockLevel::NOT_LOCKED);
        g.board->removeItem(trace);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertRemove)->Arg(10000)->Arg(100000);

// Undo and redo of one snapshot in which 100 vias moved.
void BM_UndoRedo(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    auto& board = g.board.board();
    board.newSnapshot();
    const std::size_t step = g.vias.size() / 100;
    for (std::size_t k = 0; k < 100; ++k) {
        // The plain move: a via moved with its connections lays new traces.
        board.getItemById(g.vias[k * step]->getId())->BoardItem::translateBy({10, 0});
    }
    for (auto _ : state) {
        board.undo(nullptr);
        board.redo(nullptr);
    }
    board.undo(nullptr);
    board.popSnapshot();
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedo)->Arg(10000)->Arg(100000);

// connectedSet along a chain of traces joined by vias, from one end.
void BM_ConnectedSetLongChain(benchmark::State& state) {
    const bench::ChainBoard chain = bench::ChainBoard::make(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) size = chain.first->connectedSet(ConnectionScope::THROUGH_VIAS).size();
    state.counters["chain"] = static_cast<double>(size);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ConnectedSetLongChain)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The tree update of a 200-segment trace on the large board after one middle
// corner moved: the changed segments only, against all segments.
void traceUpdate(benchmark::State& state, bool partial) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(100000);
    std::vector<IntegerPoint> corners;
    for (int i = 0; i <= 200; ++i) corners.emplace_back(1000 + i * 300, 1000 + (i % 2) * 300);
    auto trace = g.board->createPathTrace(LineChain::create(std::span<const IntegerPoint>(corners)), 0, 50,
                                          std::vector<int>{1}, 1, LockLevel::NOT_LOCKED);
    auto& trees = g.board->searchTrees();
    for (auto _ : state) {
        if (partial)
            trees.updateTraceEntries(*trace, 98, 98);
        else
            trees.updateTraceEntries(*trace, 0, 0);
    }
    g.board->removeItem(trace);
    state.SetItemsProcessed(state.iterations());
}
void BM_TraceUpdatePartial(benchmark::State& state) { traceUpdate(state, true); }
void BM_TraceUpdateFull(benchmark::State& state) { traceUpdate(state, false); }
BENCHMARK(BM_TraceUpdatePartial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceUpdateFull)->Unit(benchmark::kMicrosecond);

} // namespace
