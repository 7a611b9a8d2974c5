// The routing of the whole board with and without a shown window painting
// it: the event thread runs the posted work and the repaints the worker asks
// for (the window paints them a few times a second) while the worker routes.
#include "router/board/RoutingJobSettings.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

using namespace marrowick;

std::unique_ptr<ui::BoardWindow> routingWindow(const std::string& file, bool shown) {
    ui::BoardWindow::Options options;
    options.hidden = !shown;
    auto window = std::make_unique<ui::BoardWindow>(std::nullopt, options);
    std::ifstream in(std::string(DESIGN_DATA_DIR) + "/" + file, std::ios::binary);
    std::string message;
    if (!window->loadDesign(in, true, file, &message)) return nullptr;
    window->controller().getSettings()->routingJob().setOptimizerOn(false);
    return window;
}

// shown: a shown window paints; events: the event thread runs what the
// worker posts (a hidden window paints nothing).
void BM_RouteBoard(benchmark::State& state, const std::string& file, bool painting, bool events) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ui::BoardWindow> window = routingWindow(file, painting);
        if (!window) {
            state.SkipWithError("the design could not be read");
            return;
        }
        QCoreApplication::processEvents();
        const int framesBefore = window->canvas().completeFrames() + window->canvas().reusedFrames();
        state.ResumeTiming();
        interaction::BoardController& controller = window->controller();
        controller.autorouteBoard();
        while (events && controller.isBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        controller.joinWorker();
        frames += window->canvas().completeFrames() + window->canvas().reusedFrames() - framesBefore;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK_CAPTURE(BM_RouteBoard, headless, "complex_hierarchy.dsn", false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_RouteBoard, events, "complex_hierarchy.dsn", false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_RouteBoard, painting, "complex_hierarchy.dsn", true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
