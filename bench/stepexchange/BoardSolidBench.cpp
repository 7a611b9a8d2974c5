// The board pass and the STEP writer on a generated 300 x 100 mm board
// with a grid of holes, cut-out areas and cavities on a blind span: the
// model build and the write timed apart, and the size of the file.

#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "stepexchange/occ/OCAFApp.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/wistram/CRegistry.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Json = CHostJsonDocument::Json;
constexpr int kMm = 100000;

// A scratch folder for the settings and the written files of the run.
const std::string& Scratch() {
    // Removed with all it holds when the program ends (written models run to
    // hundreds of megabytes).
    static const ScratchFolder scratch;
    static const std::string folder = [] {
        const std::string pattern = scratch.Path().string();
        CRegistry::SetStorePath(CString((pattern + "/settings.ini").c_str()));
        CAppRegistry registry("STEP");
        registry.SetValue("BoardThickness", 160000);
        registry.SetValue("OutputMountingDrillHoles", 1);
        registry.SetValue("OutputDrillHoles", 1);
        return pattern;
    }();
    return folder;
}

Json Rect(int x0, int y0, int x1, int y1) {
    return Json{{"points", Json::array({Json::array({x0, y0}), Json::array({x1, y0}), Json::array({x1, y1}),
                                        Json::array({x0, y1})})}};
}

// holes on a regular grid over the board, two cut-outs and two cavities.
std::unique_ptr<CPcbDesign> GeneratedBoard(int holes) {
    Json root{{"layers", Json::array({{{"name", "Top"}}, {{"name", "Inner"}}, {{"name", "Bottom"}}})},
              {"stack", Json::array({{{"layer", "Top"}, {"thickness", 3500}},
                                     {{"name", "Prepreg"}, {"thickness", 20000}},
                                     {{"layer", "Inner"}, {"thickness", 3500}},
                                     {{"name", "Core"}, {"thickness", 129500}},
                                     {{"layer", "Bottom"}, {"thickness", 3500}}})},
              {"boards", Json::array({{{"outline", Rect(0, 0, 300 * kMm, 100 * kMm)}}})}};
    root["areas"] = Json::array({{{"outline", Rect(20 * kMm, 5 * kMm, 40 * kMm, 15 * kMm)}},
                                 {{"outline", Rect(260 * kMm, 85 * kMm, 280 * kMm, 95 * kMm)}},
                                 {{"outline", Rect(140 * kMm, 5 * kMm, 160 * kMm, 15 * kMm)}, {"span", {"Top", "Inner"}}},
                                 {{"outline", Rect(140 * kMm, 85 * kMm, 160 * kMm, 95 * kMm)}, {"span", {"Top", "Inner"}}}});
    // Columns three times as many as rows, over the middle of the board.
    int rows = 1;
    while (rows * rows * 3 < holes) ++rows;
    const int columns = (holes + rows - 1) / rows;
    Json list = Json::array();
    for (int i = 0; i < holes; ++i) {
        const int x = 5 * kMm + (i % columns) * (290 * kMm / columns);
        const int y = 20 * kMm + (i / columns) * (60 * kMm / rows);
        list.push_back({{"at", Json::array({x, y})}, {"drill", kMm / 2 + (i % 3) * kMm / 4}});
    }
    root["mountingHoles"] = std::move(list);
    auto design = std::make_unique<CPcbDesign>();
    CHostJsonDocument document;
    std::string error;
    if (!document.Parse(root.dump(), "bench.json", error) || !PcbDesignForm::Read(document, *design, error)) std::abort();
    return design;
}

void Build(benchmark::State& state) {
    Scratch();
    auto design = GeneratedBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CGenerateOCC generator(design.get());
        generator.DoModal(100);
        benchmark::DoNotOptimize(generator.Labels().Length());
    }
    state.counters["holes"] = static_cast<double>(state.range(0));
}

// The same build as the preview runs it, without a window: into the
// preview's document, every piece displayed (here: counted, no context).
void PreviewBuild(benchmark::State& state) {
    Scratch();
    auto design = GeneratedBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CGenerateOCC generator(design.get());
        generator.SetViewContext(Handle(AIS_InteractiveContext)());
        generator.SetDocument(NewXCAFDocument());
        generator.DoModal(100);
        benchmark::DoNotOptimize(generator.GetShownCount());
    }
    state.counters["holes"] = static_cast<double>(state.range(0));
}

void Write(benchmark::State& state) {
    const std::string path = Scratch() + "/board.stp";
    auto design = GeneratedBoard(static_cast<int>(state.range(0)));
    CGenerateOCC generator(design.get());
    generator.DoModal(100);
    for (auto _ : state) {
        if (!WriteSTEPModel(generator, CString(path.c_str()))) state.SkipWithError("not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

BENCHMARK(Build)->Arg(200)->Arg(1000)->Arg(1700)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PreviewBuild)->Arg(200)->Arg(1000)->Arg(1700)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Write)->Arg(200)->Arg(1000)->Arg(1700)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
BENCHMARK_MAIN();
