#include "GeneratedBoard.h"

#include "router/board/SearchTreeSet.h"

#include <benchmark/benchmark.h>

using marrowick::board::BoardItem;
using marrowick::board::ItemSearchTree;

namespace {

// The clearance breaches of one item (a trace, then a via, in turn) on a
// generated board with clearance 100.
void BM_ClearanceViolations(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const BoardItem& item = (i & 1) ? static_cast<const BoardItem&>(*g.vias[(i / 2) % g.vias.size()])
                                        : static_cast<const BoardItem&>(*g.traces[(i / 2) % g.traces.size()]);
        found += item.clearanceViolations().size();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["breaches"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClearanceViolations)->Arg(10000)->Arg(100000);

// The walk over the contacts of one net (connectedItems) along a chain of
// traces and vias, from one end.
void BM_ConnectedItemsLongChain(benchmark::State& state) {
    const bench::ChainBoard chain = bench::ChainBoard::make(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) size = chain.first->connectedItems(1).size();
    state.counters["items"] = static_cast<double>(size);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ConnectedItemsLongChain)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A cached tree shape as every query hit asks for it.
void BM_CachedTreeShape(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(10000);
    const ItemSearchTree& tree = g.board->searchTrees().defaultTree();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.traces[i % g.traces.size()]->treeShapeIn(tree, 0));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedTreeShape);

} // namespace
