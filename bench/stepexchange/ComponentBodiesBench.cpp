// The component pass and the STEP writer on a generated board of 1,000
// components: half of them on 40 generated STEP model files, half on 20
// package definitions of a package library. The model build and the write
// timed apart; the size of the file and the model files read (each once).

#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using BodiesJson = CHostJsonDocument::Json;
constexpr int kBodiesMm = 100000;
constexpr int kModelFiles = 40;
constexpr int kPackages = 20;

// A body with a row of pins under it, w by d mm, as a STEP file.
void WriteModelFile(const std::string& path, double w, double d, int pins) {
    TopoDS_Compound compound;
    TopoDS_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0.5), w, d, 1.5).Shape());
    for (int i = 0; i < pins; ++i) {
        const double x = w * (i + 0.5) / pins;
        builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, d / 2, -3), gp::DZ()), 0.3, 3.5).Shape());
    }
    STEPControl_Writer writer;
    if (writer.Transfer(compound, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(path.c_str()) != IFSelect_RetDone)
        std::abort();
}

// The scratch folder with the settings, the model files and the package
// library; made once, the settings store pointed at it on every call.
const std::string& BodiesScratch() {
    // Removed with all it holds when the program ends (written models run to
    // hundreds of megabytes).
    static const ScratchFolder scratch;
    static const std::string folder = [] {
        const std::string pattern = scratch.Path().string();
        std::filesystem::create_directories(pattern + "/models");
        std::filesystem::create_directories(pattern + "/packages");
        for (int i = 0; i < kModelFiles; ++i)
            WriteModelFile(pattern + "/models/model" + std::to_string(i) + ".stp", 4 + i % 7, 2 + i % 3, 2 + i % 14);
        std::ofstream library(pattern + "/packages/bench.pkl");
        library << "VER=3\n";
        for (int i = 0; i < kPackages; ++i) {
            const double w = 2 + i % 5, d = 1 + i % 3;
            library << "NAME=PKG" << i << "\nSTYLE=User\nHEIGHT=1.5\n"
                    << "BOX=#282828," << -w / 2 << "," << -d / 2 << ",0.2," << w / 2 << "," << d / 2 << ",1.5,body\n";
            for (int p = 0; p < 4; ++p)
                library << "STACK=#C0C0C0," << (p - 1.5) * w / 4 << "," << -d / 2 << ",-3,0.3,3.2,0,pin\n";
            library << "PIPE=#C0C0C0,0," << d / 2 << ",0.1,0.2," << w << ",90000,1,lead\n";
        }
        return pattern;
    }();
    CRegistry::SetStorePath(CString((folder + "/settings.ini").c_str()));
    CAppRegistry("STEP").SetValue("BoardThickness", 160000);
    CAppRegistry models("Libraries\\STEPModels");
    models.SetValue("Dir0", CString((folder + "/models").c_str()));
    models.SetValue("Count", 1);
    CAppRegistry packages("Libraries\\Directories");
    packages.SetValue("Dir0", CString((folder + "/packages").c_str()));
    packages.SetValue("Count", 1);
    if (!CTypedDocTemplate::Find(RUNTIME_CLASS(CPackageLibrary)))
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPackageLibrary), "\n\n\nPackage Libraries (*.pkl)\n.pkl");
    return folder;
}

BodiesJson BodiesRect(int x0, int y0, int x1, int y1) {
    return BodiesJson{{"points", BodiesJson::array({BodiesJson::array({x0, y0}), BodiesJson::array({x1, y0}),
                                                    BodiesJson::array({x1, y1}), BodiesJson::array({x0, y1})})}};
}

// Components on a grid over a 400 x 250 mm board, every fourth on the
// bottom, turned in quarter turns; even ones name a model file.
std::unique_ptr<CPcbDesign> ComponentBoard(int count) {
    BodiesJson root{{"layers", BodiesJson::array({{{"name", "Top"}}, {{"name", "Bottom"}}})},
                    {"boards", BodiesJson::array({{{"outline", BodiesRect(0, 0, 400 * kBodiesMm, 250 * kBodiesMm)}}})},
                    {"attributeNames", BodiesJson::array({"STEP Model"})}};
    for (int i = 0; i < kModelFiles; ++i) root["footprints"].push_back({{"name", "MFP" + std::to_string(i)}});
    for (int i = 0; i < kPackages; ++i) root["footprints"].push_back({{"name", "PKG" + std::to_string(i)}});
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        const int x = (5 + (i % columns) * 10) * kBodiesMm;
        const int y = (5 + (i / columns) * 10) * kBodiesMm;
        const bool model = i % 2 == 0;
        const std::string name = "U" + std::to_string(i + 1);
        BodiesJson component{{"name", name},
                             {"footprint", model ? "MFP" + std::to_string(i / 2 % kModelFiles)
                                                 : "PKG" + std::to_string(i / 2 % kPackages)},
                             {"at", BodiesJson::array({x, y})},
                             {"rotation", (i % 4) * 9000000},
                             {"mirrored", i % 4 == 3}};
        if (model) component["attributes"] = {{"STEP Model", "model" + std::to_string(i / 2 % kModelFiles) + ".stp"}};
        root["components"].push_back(std::move(component));
        root["areas"].push_back({{"outline", BodiesRect(x - 3 * kBodiesMm, y - kBodiesMm, x + 3 * kBodiesMm, y + kBodiesMm)},
                                 {"flags", 0x100000},
                                 {"component", name}});
    }
    auto design = std::make_unique<CPcbDesign>();
    CHostJsonDocument document;
    std::string error;
    if (!document.Parse(root.dump(), "bodies.json", error) || !PcbDesignForm::Read(document, *design, error)) std::abort();
    return design;
}

void BuildComponents(benchmark::State& state) {
    BodiesScratch();
    auto design = ComponentBoard(static_cast<int>(state.range(0)));
    int reads = 0;
    for (auto _ : state) {
        CGenerateOCC generator(design.get());
        generator.DoModal(100);
        reads = generator.GetModelReadCount();
        benchmark::DoNotOptimize(generator.Labels().Length());
    }
    state.counters["components"] = static_cast<double>(state.range(0));
    state.counters["reads"] = reads;
}

void WriteComponents(benchmark::State& state) {
    const std::string path = BodiesScratch() + "/components.stp";
    auto design = ComponentBoard(static_cast<int>(state.range(0)));
    CGenerateOCC generator(design.get());
    generator.DoModal(100);
    for (auto _ : state) {
        if (!WriteSTEPModel(generator, CString(path.c_str()))) state.SkipWithError("not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

BENCHMARK(BuildComponents)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WriteComponents)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
