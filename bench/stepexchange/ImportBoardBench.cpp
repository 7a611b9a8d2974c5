// The board import on a generated STEP file of a board with 900 holes (a
// file of about 5 MB, as a peer writes for a large demo board): one import
// of the whole file, reading and transfer by the kernel included.

#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/import/CImportSTEPBoard.h"
#include "stepexchange/model/CGenerateOCC.h"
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

constexpr int kImportMm = 100000;

// Writes the file once: a 300 x 100 mm board with the holes on a grid.
const std::string& ImportFile(int holes) {
    // Removed with all it holds when the program ends (written models run to
    // hundreds of megabytes).
    static const ScratchFolder scratch;
    static const std::string path = [holes] {
        const std::string pattern = scratch.Path().string();
        CRegistry::SetStorePath(CString((pattern + "/settings.ini").c_str()));
        CAppRegistry("STEP").SetValue("OutputMountingDrillHoles", 1);
        using Json = CHostJsonDocument::Json;
        const Json outline{{"points", Json::array({Json::array({0, 0}), Json::array({300 * kImportMm, 0}),
                                                   Json::array({300 * kImportMm, 100 * kImportMm}),
                                                   Json::array({0, 100 * kImportMm})})}};
        Json root{{"layers", Json::array({{{"name", "Top"}}, {{"name", "Bottom"}}})},
                  {"boards", Json::array({{{"outline", outline}}})}};
        const int columns = 45;
        for (int i = 0; i < holes; ++i)
            root["mountingHoles"].push_back(
                {{"at", Json::array({5 * kImportMm + (i % columns) * 6 * kImportMm, 5 * kImportMm + (i / columns) * 4 * kImportMm})},
                 {"drill", kImportMm}});
        CPcbDesign design;
        CHostJsonDocument document;
        std::string error;
        if (!document.Parse(root.dump(), "bench.json", error) || !PcbDesignForm::Read(document, design, error))
            std::abort();
        CGenerateOCC generator(&design);
        generator.DoModal(100);
        const std::string file = pattern + "/board.stp";
        if (!WriteSTEPModel(generator, CString(file.c_str()))) std::abort();
        return file;
    }();
    return path;
}

void ImportBoard(benchmark::State& state) {
    const std::string& path = ImportFile(900);
    CAppRegistry("STEP").SetValue("Face", 0);
    for (auto _ : state) {
        CPcbDesign design;
        CImportSTEPBoard importer;
        benchmark::DoNotOptimize(importer.Import(CString(path.c_str()), &design, 0, nullptr));
    }
    std::error_code ec;
    state.counters["megabytes"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
}

} // namespace

BENCHMARK(ImportBoard)->Unit(benchmark::kSecond)->Iterations(1);
