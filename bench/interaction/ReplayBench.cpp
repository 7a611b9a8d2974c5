// Interaction control on the largest example board: the replay of a long
// action log of settings, selections and undo (no routing), and a region
// selection of the whole board.
#include "bench/interaction/ExampleBoard.h"
#include "router/board/ComponentPin.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/RegionSelectState.h"
#include "router/interaction/SelectedItemsState.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace {

using namespace marrowick;

using Board = bench::ExampleBoard;

// Rounds of settings, a selection at a pin grown to its net, cancelled, and
// an undo level taken and undone: nine keywords a round.
std::string longLog(const board::RouterBoard& board, int rounds, int& keywords) {
    // The board must have pins, as the round number is taken modulo their count; with more rounds
    // than pins the selection starts over.
    const std::vector<board::ComponentPinPtr> pins = board.allPins();
    std::string log;
    for (int i = 0; i < rounds; ++i) {
        const geometry::RealPoint pin(pins[static_cast<std::size_t>(i) % pins.size()]->getCentre());
        // A keyword stands on its own line with its argument on the next. The arguments vary with
        // the round, so that successive rounds do not just set the same values again.
        log += "push_option\n" + std::to_string(i % 2) + "\n";
        log += "select_layer\n" + std::to_string(i % 2) + "\n";
        log += "manual_trace_class\n" + std::to_string(i % 3) + "\n";
        log += "tighten_radius_value\n" + std::to_string(1000 + i) + "\n";
        log += "select_at\n" + interaction::ActionLogFile::pointText(pin) + "\n";
        log += "select_connected\n";
        log += "cancel\n";
        log += "snapshot\nundo\n";
    }
    // Has to follow the keywords appended above: four settings, select_at, select_connected,
    // cancel, snapshot and undo make 9, so 1000 rounds give 9000.
    keywords = 9 * rounds;
    return log;
}

void BM_ReplayLongLog(benchmark::State& state) {
    Board b;
    int keywords = 0;
    const std::string log = longLog(*b.controller.getBoard(), static_cast<int>(state.range(0)), keywords);
    int replayed = 0;
    for (auto _ : state) {
        // Reading uses up a stream, so each replay gets a new one over the same text.
        const std::optional<interaction::ReplayOutcome> outcome =
            b.controller.replayActionLogAndWait(std::make_unique<std::istringstream>(log), "bench.log");
        replayed = outcome ? outcome->replayed : 0;
    }
    // A rate counter is divided by the elapsed time, so this shows keywords per second over all
    // replays.
    state.counters["records"] = benchmark::Counter(static_cast<double>(keywords) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    // Comes from the last replay and is 0 when there was no outcome. Set against nine times the
    // rounds, it shows whether the log ran to its end.
    state.counters["replayed"] = replayed;
}
BENCHMARK(BM_ReplayLongLog)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RegionSelectWholeBoard(benchmark::State& state) {
    Board b;
    interaction::BoardController& c = b.controller;
    const geometry::AxisBox& box = c.getBoard()->getBoardBox();
    const geometry::RealPoint low(box.lowerLeft());
    const geometry::RealPoint high(box.upperRight());
    std::size_t selected = 0;
    for (auto _ : state) {
        // The region starts at the lower left corner, and the mouse position set next gives the
        // opposite one, so it must be set before complete(). Neither the region nor the state it
        // returns is handed to the controller here, so a round does not build on the selection of
        // the last.
        const auto region = interaction::RegionSelectState::create(low, c.getState(), c, nullptr);
        c.setMousePosition(high);
        const interaction::StatePtr next = region->complete();
        const auto* selection = dynamic_cast<const interaction::SelectedItemsState*>(next.get());
        // Stays 0 when completing the region leads to something other than a selection, which
        // makes an empty measurement visible in the counter.
        selected = selection != nullptr ? selection->getSelection().size() : 0;
    }
    state.counters["items"] = static_cast<double>(selected);
}
BENCHMARK(BM_RegionSelectWholeBoard)->Unit(benchmark::kMillisecond);

} // namespace
