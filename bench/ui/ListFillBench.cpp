// The fill of the components, nets, open connections and clearance breaches
// lists (what showing the window or its recalculate button does) on the
// generated boards of 2,000 and 20,000 components.
#include "bench/designfile/GeneratedBoard.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ListWindowBase.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace marrowick;

// A hidden board window with the generated design read and its secondary
// windows made.
ui::BoardWindow* listFillWindow(int components) {
    static std::map<int, std::unique_ptr<ui::BoardWindow>> windows;
    std::unique_ptr<ui::BoardWindow>& window = windows[components];
    if (!window) {
        ui::BoardWindow::Options options;
        options.hidden = true;
        window = std::make_unique<ui::BoardWindow>(std::nullopt, options);
        std::istringstream in(bench::generateBoard(components));
        std::string message;
        if (!window->loadDesign(in, true, "generated.dsn", &message)) return nullptr;
        window->createSecondaryWindows();
    }
    return window.get();
}

void BM_ListFill(benchmark::State& state, ui::SecondaryWindowIndex index) {
    ui::BoardWindow* window = listFillWindow(static_cast<int>(state.range(0)));
    if (window == nullptr) {
        state.SkipWithError("the generated design could not be read");
        return;
    }
    auto* list = dynamic_cast<ui::ListWindowBase*>(window->secondaryWindow(index));
    for (auto _ : state) list->recalculate();
    state.counters["entries"] = static_cast<double>(list->entryCount());
}

BENCHMARK_CAPTURE(BM_ListFill, components, ui::SecondaryWindowIndex::COMPONENTS)
    ->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListFill, nets, ui::SecondaryWindowIndex::NETS)
    ->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListFill, open_connections, ui::SecondaryWindowIndex::OPEN_CONNECTIONS)
    ->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
// The generated boards are full of breaches (some 570 per component, each
// found from both of its items by the board's clearance queries, which take
// most of the time): only the smaller board.
BENCHMARK_CAPTURE(BM_ListFill, clearance_breaches, ui::SecondaryWindowIndex::CLEARANCE_BREACHES)
    ->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
