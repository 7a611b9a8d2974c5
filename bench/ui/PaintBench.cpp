// A full repaint of the board window's canvas into a 1150 x 800 picture:
// the routed example boards and generated boards of 2,000 and 20,000
// components, at the fitted view and zoomed 8 and 64 times into the middle.
// PaintFile paints the design that BENCH_BOARD names. Real time: the canvas
// paints on a thread of Qt's pool while the calling thread waits.
#include "bench/designfile/GeneratedBoard.h"
#include "bench/interaction/NullGraphics.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace marrowick;

// A hidden board window with the design read: the view has its fixed
// initial size.
std::unique_ptr<ui::BoardWindow> windowWith(std::istream& design, const std::string& name) {
    ui::BoardWindow::Options options;
    options.hidden = true;
    auto window = std::make_unique<ui::BoardWindow>(std::nullopt, options);
    std::string message;
    if (!window->loadDesign(design, true, name, &message)) return nullptr;
    return window;
}

ui::BoardWindow* exampleWindow(const std::string& file) {
    static std::map<std::string, std::unique_ptr<ui::BoardWindow>> windows;
    std::unique_ptr<ui::BoardWindow>& window = windows[file];
    if (!window) {
        std::ifstream in(file, std::ios::binary);
        window = windowWith(in, file);
    }
    return window.get();
}

ui::BoardWindow* generatedWindow(int components) {
    static std::map<int, std::unique_ptr<ui::BoardWindow>> windows;
    std::unique_ptr<ui::BoardWindow>& window = windows[components];
    if (!window) {
        std::istringstream in(bench::generateBoard(components));
        window = windowWith(in, "generated.dsn");
    }
    return window.get();
}

void paintAt(benchmark::State& state, ui::BoardWindow* window, double zoom) {
    if (window == nullptr) {
        state.SkipWithError("the design could not be read");
        return;
    }
    ui::BoardCanvas& canvas = window->canvas();
    canvas.fitDesign();
    if (zoom > 1.0) canvas.centreViewOn(canvas.zoom(zoom, canvas.viewCentre()));
    QImage picture(ui::BoardCanvas::INITIAL_WIDTH, ui::BoardCanvas::INITIAL_HEIGHT,
                   QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) benchmark::DoNotOptimize(canvas.paintBoard(picture, canvas.getViewPosition()));
    const board::RouterBoard& board = *window->controller().getBoard();
    state.counters["traces"] = static_cast<double>(board.allTraces().size());
    state.counters["vias"] = static_cast<double>(board.allVias().size());
}

void BM_PaintExample(benchmark::State& state, const std::string& file, double zoom) {
    paintAt(state, exampleWindow(std::string(DESIGN_DATA_DIR) + "/" + file), zoom);
}
BENCHMARK_CAPTURE(BM_PaintExample, ecc83_routed_fit, "ecc83-pp-routed.dsn", 1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintExample, ecc83_routed_zoom8, "ecc83-pp-routed.dsn", 8.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintExample, ecc83_routed_zoom64, "ecc83-pp-routed.dsn", 64.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintExample, sonde_routed_fit, "sonde_xilinx-routed.dsn", 1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintExample, sonde_routed_zoom8, "sonde_xilinx-routed.dsn", 8.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintExample, sonde_routed_zoom64, "sonde_xilinx-routed.dsn", 64.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintGenerated(benchmark::State& state) {
    paintAt(state, generatedWindow(static_cast<int>(state.range(0))), static_cast<double>(state.range(1)));
}
BENCHMARK(BM_PaintGenerated)
    ->ArgNames({"components", "zoom"})
    ->ArgsProduct({{2000, 20000}, {1, 8, 64}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The same traversal through a graphics that draws nothing: what the board
// and the drawing context cost without Qt's rasteriser.
void BM_TraverseGenerated(benchmark::State& state) {
    ui::BoardWindow* window = generatedWindow(static_cast<int>(state.range(0)));
    if (window == nullptr) {
        state.SkipWithError("the design could not be read");
        return;
    }
    window->canvas().fitDesign();
    bench::NullGraphics graphics;
    for (auto _ : state) benchmark::DoNotOptimize(window->controller().paint(&graphics));
}
BENCHMARK(BM_TraverseGenerated)->ArgName("components")->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintFile(benchmark::State& state, double zoom) {
    const char* file = std::getenv("BENCH_BOARD");
    if (file == nullptr) {
        state.SkipWithError("BENCH_BOARD names no design");
        return;
    }
    paintAt(state, exampleWindow(file), zoom);
}
BENCHMARK_CAPTURE(BM_PaintFile, fit, 1.0)->Name("PaintFile/fit")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaintFile, zoom8, 8.0)->Name("PaintFile/zoom8")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
