// Tightening on loose random boards (the generator of the tightening tests):
// one connection tightened as the routing passes do after each insertion,
// with their 1000 ms budget, and the whole board at once.
#include "router/board/BoardTraceTightener.h"
#include "router/board/PathTrace.h"
#include "router/board/tests/TighteningBoards.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <vector>

using marrowick::board::AngleRule;
using marrowick::board::BoardTraceTightener;
using marrowick::board::PathTrace;
using marrowick::board::testing::TestBoard;
using marrowick::board::testing::TighteningBoardLayout;

namespace {

// The routing passes' budget of one tidy-up.
constexpr int TIDY_TIME_LIMIT_MS = 1000;

TighteningBoardLayout denseLayout(AngleRule rule) {
    TighteningBoardLayout layout;
    layout.traces = 120;
    layout.obstacles = 60;
    layout.rule = rule;
    return layout;
}

// One connection: the changed area around one trace's corners, tightened
// and closed; undo (not timed) restores the board. Counters: how often the
// budget ran out, and how many of the runs changed the board.
void BM_TightenConnection(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::tighteningBoard(3, denseLayout(static_cast<AngleRule>(state.range(0))));
    std::size_t i = 0;
    std::uint64_t exhausted = 0;
    std::uint64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b->newSnapshot();
        const auto traces = b->allTraces();
        const auto& trace = static_cast<const PathTrace&>(*traces[i++ % traces.size()]);
        const double lengthBefore = b->totalTraceLength();
        state.ResumeTiming();
        b->openChangedArea();
        for (const auto& corner : trace.getPolyline()->floatCorners()) b->markChanged(trace.getLayer(), corner);
        const auto tightener =
            BoardTraceTightener::create(b.board(), {.accuracy = 500, .timeLimitMs = TIDY_TIME_LIMIT_MS});
        tightener->tightenRegion({});
        exhausted += tightener->isStopRequested() ? 1 : 0;
        b->tightenChangedArea({.clip = marrowick::geometry::OctagonBox::EMPTY, .accuracy = 500});
        state.PauseTiming();
        changed += b->totalTraceLength() != lengthBefore ? 1 : 0;
        b->undo(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["exhausted"] =
        benchmark::Counter(static_cast<double>(exhausted), benchmark::Counter::kAvgIterations);
    state.counters["changed"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TightenConnection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The whole board marked changed and tightened without a limit.
void BM_TightenWholeBoard(benchmark::State& state) {
    marrowick::geometry::DiagnosticsCapture quiet;
    TestBoard b = marrowick::board::testing::tighteningBoard(3, denseLayout(static_cast<AngleRule>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        b->newSnapshot();
        state.ResumeTiming();
        b->markWholeBoardChanged();
        b->tightenChangedArea({.accuracy = 500});
        state.PauseTiming();
        b->undo(nullptr);
        state.ResumeTiming();
    }
    state.counters["traces"] = static_cast<double>(b->allTraces().size());
}
BENCHMARK(BM_TightenWholeBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
