// The board controller on the largest example board: the whole rats nest,
// one net recomputed (as a move does for every net it touches, per mouse
// move), a full paint through a graphics that draws nothing, and one action
// log record with its flush.
#include "bench/interaction/ExampleBoard.h"
#include "bench/interaction/NullGraphics.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace marrowick;

using bench::NullGraphics;

using Loaded = bench::ExampleBoard;

Loaded& loaded() {
    static Loaded board;
    return board;
}

void BM_WholeBoardRatsNest(benchmark::State& state) {
    interaction::BoardController& controller = loaded().controller;
    int open = 0;
    for (auto _ : state) open = controller.recomputeRatsNestForce()->openConnectionCount();
    state.counters["open"] = open;
}
BENCHMARK(BM_WholeBoardRatsNest)->Unit(benchmark::kMillisecond);

// The net of the board with the most connectable items, up to the given
// count.
int largestNetUpTo(const board::BoardContainer& board, int limit, int& items) {
    int best = 0;
    items = 0;
    const int nets = board.rules().netTable().count();
    for (int net = 1; net <= nets; ++net) {
        const int n = static_cast<int>(board.connectableItemsOfNet(net).size());
        if (n <= limit && n > items) {
            best = net;
            items = n;
        }
    }
    return best;
}

void BM_RecomputeOneNet(benchmark::State& state) {
    interaction::BoardController& controller = loaded().controller;
    const board::BoardContainer& board = *controller.getBoard();
    int items = 0;
    const int net = largestNetUpTo(board, static_cast<int>(state.range(0)), items);
    const std::shared_ptr<interaction::RatsNest> nest = controller.recomputeRatsNest();
    for (auto _ : state) nest->recomputeNet(net, board);
    state.counters["items"] = items;
}
BENCHMARK(BM_RecomputeOneNet)->Arg(20)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state) {
    interaction::BoardController& controller = loaded().controller;
    controller.recomputeRatsNest();
    NullGraphics graphics;
    for (auto _ : state) controller.paint(&graphics);
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_LogRecordWithFlush(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_interaction_action.log";
    interaction::ActionLogFile log;
    log.startWriteFile(path.string());
    int layer = 0;
    for (auto _ : state) log.writeKeywordInt(interaction::LoggedAction::SELECT_LAYER, ++layer & 3);
    log.closeWrite();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LogRecordWithFlush)->Unit(benchmark::kMicrosecond);

} // namespace
