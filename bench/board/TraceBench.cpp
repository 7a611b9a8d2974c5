// Centre-line changes of a long trace on the generated boards: the trace's
// own partial update against the same change made by taking the trace out of
// the trees and putting it back, and a split and join at its middle.
#include "GeneratedBoard.h"

#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/LineChain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using marrowick::board::LockLevel;
using marrowick::board::PathTrace;
using marrowick::board::PathTracePtr;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::LineChain;
using marrowick::geometry::LineChainPtr;

constexpr int SEGMENTS = 200;

// A net of its own, so that nothing on the generated board joins or cuts the
// trace.
int benchNet(bench::GeneratedBoard& g) {
    static const int net = g.board->rules().netTable().addNet("bench_trace", 1, false, true)->netNumber();
    return net;
}

// The trace's corners with the middle corner up or down.
LineChainPtr zigzag(const bench::GeneratedBoard& g, bool raised) {
    std::vector<IntegerPoint> corners;
    const int step = g.extent / (SEGMENTS + 2);
    for (int i = 0; i <= SEGMENTS; ++i) {
        int y = g.extent / 2 + (i % 2) * step / 2;
        if (i == SEGMENTS / 2 && raised) y += step;
        corners.emplace_back(step + i * step, y);
    }
    return LineChain::create(std::span<const IntegerPoint>(corners));
}

PathTracePtr longTrace(bench::GeneratedBoard& g) {
    return g.board->createPathTrace(zigzag(g, false), 0, 50, std::vector<int>{benchNet(g)}, 1,
                                    LockLevel::NOT_LOCKED);
}

// changePolyline moving the middle corner back and forth: the trees replace
// only the segments next to it.
void BM_TraceChangePolyline(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    const std::array<LineChainPtr, 2> lines{zigzag(g, true), zigzag(g, false)};
    PathTracePtr trace = longTrace(g);
    std::size_t k = 0;
    for (auto _ : state) trace->changePolyline(lines[k++ % 2]);
    g.board->removeItem(trace);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceChangePolyline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same change with every segment of the trace taken out of every tree
// and stored again; the rest of the work (undo record, observer,
// normalisation) as in changePolyline.
void BM_TraceChangeByReinsert(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    const std::array<LineChainPtr, 2> lines{zigzag(g, true), zigzag(g, false)};
    PathTracePtr trace = longTrace(g);
    auto& board = g.board.board();
    auto& trees = board.searchTrees();
    std::size_t k = 0;
    for (auto _ : state) {
        board.onItemChanged(*trace);
        board.itemStore().saveForChange(*trace);
        trees.removeItem(*trace);
        trace->changePolyline(lines[k++ % 2]);
        trees.insertItem(*trace);
        board.designContext().observer().notifyChanged(*trace);
        trace->normalize(nullptr);
    }
    g.board->removeItem(trace);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceChangeByReinsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Split at the middle of the trace and joined again.
void BM_TraceSplitAndCombine(benchmark::State& state) {
    bench::GeneratedBoard& g = bench::GeneratedBoard::ofSize(static_cast<int>(state.range(0)));
    PathTracePtr trace = longTrace(g);
    // Ten grid steps into the segment after the middle corner.
    const IntegerPoint middle = trace->getPolyline()->floatCorner(SEGMENTS / 2).round();
    const IntegerPoint next = trace->getPolyline()->floatCorner(SEGMENTS / 2 + 1).round();
    const marrowick::geometry::IntegerDirection along = next.differenceBy(middle).toDirection();
    const IntegerPoint cut(middle.x + 10 * along.x, middle.y + 10 * along.y);
    for (auto _ : state) {
        const auto parts = trace->splitAt(cut);
        if (!parts || !(*parts)[0]->combine()) {
            state.SkipWithError("the trace did not split and join");
            break;
        }
        trace = std::static_pointer_cast<PathTrace>(
            (*parts)[0]->isOnBoard() ? std::static_pointer_cast<marrowick::board::BoardItem>((*parts)[0])
                                     : std::static_pointer_cast<marrowick::board::BoardItem>((*parts)[1]));
    }
    if (trace->isOnBoard()) g.board->removeItem(trace);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceSplitAndCombine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
