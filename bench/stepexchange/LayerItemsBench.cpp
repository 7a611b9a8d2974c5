// The layer passes and the STEP writer on a generated board with every
// layer output on: tracks, pads, vias, copper areas with cut-outs and
// stroke texts. The model build and the write are timed apart in processor
// time; the counters give the labels, the file size and the time per label,
// whose growth with the label count shows whether the cost stays linear.

#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/wistram/CRegistry.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using LayerJson = CHostJsonDocument::Json;
constexpr int kLayerBenchMm = 100000;

// A scratch folder for the settings and the written files; the options
// are stored again at the start of every benchmark (other benchmarks of
// the program use the settings too).
const std::string& LayerBenchFolder() {
    // Removed with all it holds when the program ends (written models run to
    // hundreds of megabytes).
    static const ScratchFolder scratch;
    static const std::string folder = scratch.Path().string();
    CRegistry::SetStorePath(CString((folder + "/settings.ini").c_str()));
    CAppRegistry registry("STEP");
    registry.SetValue("BoardThickness", 160000);
    for (const char* option : {"OutputPads", "OutputVias", "OutputTracks", "OutputCopper", "OutputDocShapes",
                               "OutputText", "OutputDrillHoles", "NoComponents"})
        registry.SetValue(option, 1);
    return folder;
}

LayerJson LayerBenchRect(int x0, int y0, int x1, int y1) {
    return LayerJson{{"points", LayerJson::array({LayerJson::array({x0, y0}), LayerJson::array({x1, y0}),
                                                  LayerJson::array({x1, y1}), LayerJson::array({x0, y1})})}};
}

struct LayerBoardSize {
    int segments = 0; // track segments, two per track, on both sides
    int pads = 0;
    int vias = 0;
    int cutouts = 0; // per copper area (two areas when not 0)
    int texts = 0;
    int polygonEdges = 0; // one filled drawn polygon of this many straight edges
};

// A 300 x 200 mm board: tracks in rows across the left half, pads and vias
// on a grid in the right half, the copper areas in the bottom strip, texts
// on both silk screens.
std::unique_ptr<CPcbDesign> LayerBoard(const LayerBoardSize& size) {
    const int mm = kLayerBenchMm;
    LayerJson root{{"layers", LayerJson::array({{{"name", "Top"}}, {{"name", "Bottom"}}})},
                   {"otherLayers", LayerJson::array({{{"name", "Silk Top"}, {"type", "Silk Screen"}, {"side", 0}},
                                                     {{"name", "Silk Bottom"}, {"type", "Silk Screen"}, {"side", 1}}})},
                   {"nets", LayerJson::array({{{"name", "N"}}})},
                   {"boards", LayerJson::array({{{"outline", LayerBenchRect(0, 0, 300 * mm, 200 * mm)}}})}};
    LayerJson tracks = LayerJson::array();
    for (int i = 0; i < size.segments / 2; ++i) {
        const int x = 2 * mm + (i % 50) * 2 * mm + (i / 5000) * mm / 2;
        const int y = 60 * mm + ((i / 50) % 100) * (mm + mm / 4);
        tracks.push_back({{"points", LayerJson::array({LayerJson::array({x, y}), LayerJson::array({x + mm, y}),
                                                       LayerJson::array({x + mm, y + mm / 2})})},
                          {"width", 20000},
                          {"layer", i % 2 ? "Bottom" : "Top"}});
    }
    root["tracks"] = std::move(tracks);
    LayerJson pads = LayerJson::array();
    for (int i = 0; i < size.pads; ++i)
        pads.push_back({{"at", LayerJson::array({152 * mm + (i % 50) * 29 * mm / 10, 60 * mm + (i / 50) * 3 * mm})},
                        {"kind", 1},
                        {"size", LayerJson::array({160000, 160000})},
                        {"drill", 80000}});
    root["pads"] = std::move(pads);
    LayerJson vias = LayerJson::array();
    for (int i = 0; i < size.vias; ++i)
        vias.push_back({{"at", LayerJson::array({153 * mm + (i % 50) * 29 * mm / 10, 61 * mm + (i / 50) * 3 * mm})},
                        {"size", 60000},
                        {"drill", 30000},
                        {"net", "N"}});
    root["vias"] = std::move(vias);
    LayerJson drawing = LayerJson::array();
    if (size.cutouts > 0)
        for (const char* layer : {"Top", "Bottom"}) {
            LayerJson area = LayerBenchRect(2 * mm, 2 * mm, 298 * mm, 50 * mm);
            LayerJson holes = LayerJson::array();
            for (int i = 0; i < size.cutouts; ++i) {
                const int x = 4 * mm + (i % 25) * 11 * mm, y = 4 * mm + (i / 25) * 11 * mm;
                holes.push_back(LayerBenchRect(x, y, x + 5 * mm, y + 5 * mm));
            }
            area["cutouts"] = std::move(holes);
            drawing.push_back({{"layer", layer}, {"filled", true}, {"width", 0}, {"outline", std::move(area)}});
        }
    if (size.polygonEdges > 0) {
        // A star-shaped ring of points about (150, 120) mm, radii alternating
        // between 20 and 30 mm.
        LayerJson points = LayerJson::array();
        for (int i = 0; i < size.polygonEdges; ++i) {
            const double angle = 2 * 3.14159265358979 * i / size.polygonEdges;
            const double radius = (i % 2 ? 20 : 30) * static_cast<double>(mm);
            points.push_back(LayerJson::array({150 * mm + static_cast<int>(radius * std::cos(angle)),
                                               120 * mm + static_cast<int>(radius * std::sin(angle))}));
        }
        drawing.push_back({{"layer", "Top"}, {"filled", true}, {"width", 0}, {"outline", {{"points", std::move(points)}}}});
    }
    root["drawing"] = std::move(drawing);
    LayerJson texts = LayerJson::array();
    for (int i = 0; i < size.texts; ++i)
        texts.push_back({{"text", "R" + std::to_string(100 + i)},
                         {"at", LayerJson::array({2 * mm + (i % 30) * 10 * mm, 185 * mm + (i / 30 % 5) * 2 * mm})},
                         {"layer", i % 2 ? "Silk Bottom" : "Silk Top"},
                         {"height", 100000},
                         {"width", 15000}});
    root["texts"] = std::move(texts);
    auto design = std::make_unique<CPcbDesign>();
    CHostJsonDocument document;
    std::string error;
    if (!document.Parse(root.dump(), "layers.json", error) || !PcbDesignForm::Read(document, *design, error))
        std::abort();
    return design;
}

// Processor time of the whole process in seconds (the kernel's booleans
// may run on threads of their own); on a shared machine it varies far less
// than the time on the clock.
double LayerBenchProcessorTime() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Build and write, timed apart in processor time; the iteration's time is
// the whole export.
void RunLayerExport(benchmark::State& state, const LayerBoardSize& size) {
    const std::string path = LayerBenchFolder() + "/layers.stp";
    auto design = LayerBoard(size);
    double build = 0, write = 0;
    int labels = 0;
    for (auto _ : state) {
        LayerBenchFolder();
        CGenerateOCC generator(design.get());
        const double t0 = LayerBenchProcessorTime();
        generator.DoModal(100);
        const double t1 = LayerBenchProcessorTime();
        if (!WriteSTEPModel(generator, CString(path.c_str()))) state.SkipWithError("the write failed");
        const double t2 = LayerBenchProcessorTime();
        build += t1 - t0;
        write += t2 - t1;
        labels = generator.Labels().Length();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["labels"] = labels;
    state.counters["build_s"] = build / runs;
    state.counters["write_s"] = write / runs;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["labels_per_s"] = labels / ((build + write) / runs);
    state.counters["us_per_label"] = (build + write) / runs / labels * 1e6;
}

// The board of the performance target: 10,000 track segments, 2,000 pads,
// 1,000 vias, two copper areas with 100 cut-outs each, 300 texts.
void BM_LayerItemsFullBoard(benchmark::State& state) {
    RunLayerExport(state, {10000, 2000, 1000, 100, 300});
}
BENCHMARK(BM_LayerItemsFullBoard)->Unit(benchmark::kSecond)->Iterations(1);

// The stroke texts alone (one label per text, its united strokes).
void BM_LayerItemsTexts(benchmark::State& state) {
    RunLayerExport(state, {0, 0, 0, 0, static_cast<int>(state.range(0))});
}
BENCHMARK(BM_LayerItemsTexts)->Arg(300)->Unit(benchmark::kSecond)->Iterations(1);

// One face of many straight edges: build and write should grow linearly
// with its edges.
void BM_LayerItemsManyEdges(benchmark::State& state) {
    RunLayerExport(state, {0, 0, 0, 0, 0, static_cast<int>(state.range(0))});
}
BENCHMARK(BM_LayerItemsManyEdges)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->Iterations(1);

// Track segments only (one label each): the cost per label at 2,000 and at
// 20,000 labels.
void BM_LayerItemsPerLabel(benchmark::State& state) {
    RunLayerExport(state, {static_cast<int>(state.range(0)), 0, 0, 0, 0});
}
BENCHMARK(BM_LayerItemsPerLabel)->Arg(2000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
