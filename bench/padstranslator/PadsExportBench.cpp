// The PADS translator's writers: tokens, a 10,000-decal library and a
// 5,000-component library, each written to the null device.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CExportPads.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::json;

// Length units in a mil. A pad size of 60 mil is written as 152400.
constexpr int kMil = 2540;

// Takes mils and gives a two-number JSON array in length units: Pt(100, 300) becomes [254000,
// 762000].
Json Pt(int x, int y) {
    return Json::array({x * kMil, y * kMil});
}

// A symbol library of n DIP-16 footprints: 16 pads, an outline, an arc and
// a text each.
std::string DecalLibrary(int n) {
    // Made an array explicitly, since a default JSON value is null and a library of no symbols
    // would then hold null instead of an empty list.
    Json symbols = Json::array();
    for (int s = 0; s < n; ++s) {
        Json pads = Json::array();
        // Two rows of eight pads at a pitch of 100 mil, both numbered left to right, so pad 9 lies
        // 300 mil from pad 1. Pad 1 alone has style S60; the others have P60.
        for (int i = 0; i < 16; ++i)
            pads.push_back({{"number", i + 1}, {"position", Pt(100 * (i % 8), i < 8 ? 0 : 300)}, {"style", i ? "P60" : "S60"}});
        // The style and layer names used here must match those defined in the library object
        // below: Label, Thin, Silk, P60 and S60. The second copper item is the arc, an open
        // outline of two points with one sweep.
        symbols.push_back({{"name", "DIP16_" + std::to_string(s)},
                           {"origin", Pt(0, 0)},
                           {"labels", {{{"kind", 1}, {"position", Pt(0, 400)}, {"style", "Label"}}}},
                           {"pads", pads},
                           {"copper",
                            {{{"layer", "Silk"}, {"lineStyle", "Thin"},
                              {"outline", {{"points", {Pt(-50, 50), Pt(750, 50), Pt(750, 250), Pt(-50, 250)}}}}},
                             {{"layer", "Silk"}, {"lineStyle", "Thin"},
                              {"outline", {{"points", {Pt(-50, 130), Pt(-50, 170)}}, {"sweeps", {-18000000}}, {"closed", false}}}}}},
                           {"texts", {{{"text", "REF"}, {"position", Pt(0, 350)}, {"style", "Label"}, {"layer", "Silk"}}}}});
    }
    Json library = {{"symbolLibrary",
                     {{"layers", {{{"name", "Top"}, {"type", 2}}, {{"name", "Silk"}, {"type", 7}}}},
                      {"textStyles", {{{"name", "Label"}, {"height", 50 * kMil}, {"width", 10 * kMil}}}},
                      {"lineStyles", {{{"name", "Thin"}, {"width", 10 * kMil}}}},
                      {"padStyles",
                       {{{"name", "P60"}, {"shape", 0}, {"size", 60 * kMil}, {"hole", 35 * kMil}, {"plated", true}},
                        {{"name", "S60"}, {"shape", 1}, {"size", 60 * kMil}, {"hole", 35 * kMil}, {"plated", true}}}},
                      {"symbols", symbols}}}};
    // Without an indent argument, dump writes the JSON on one line, which keeps the generated file
    // small.
    return library.dump();
}

// A component library of n quad gates in two packages of one mapping.
std::string PartLibrary(int n) {
    Json components = Json::array();
    for (int c = 0; c < n; ++c) {
        Json gates = Json::array();
        // Runs on across the gates instead of restarting: gate 0 takes pins 1 to 3 and gate 3
        // takes 10 to 12, which leaves 13 and 14 for the supply.
        int pin = 1;
        for (int g = 0; g < 4; ++g) {
            Json map = Json::array();
            for (int i = 0; i < 3; ++i, ++pin) map.push_back({{"number", std::to_string(pin)}, {"pcbPin", pin}});
            gates.push_back(map);
        }
        // A fifth entry for the supply pins, tied to nets by name. The component lists only four
        // gates, so this entry has no counterpart there.
        gates.push_back({{{"number", "13"}, {"pcbPin", 13}, {"net", "GND"}}, {{"number", "14"}, {"pcbPin", 14}, {"net", "VCC"}}});
        Json package = {{"name", "DIP"}, {"symbol", "DIP14"}, {"attributes", {{{"name", "Value"}, {"value", "74HC00"}}}}, {"gates", gates}};
        // Assignment copies the whole JSON value, so changing the name and symbol leaves the first
        // package as it was. The pin mapping stays identical in both.
        Json other = package;
        other["name"] = "SO";
        other["symbol"] = "SO14";
        // The gates start as an explicit array with one element, so that the remaining three can
        // be appended to it afterwards.
        components.push_back({{"name", "74HC00_" + std::to_string(c)},
                              {"reference", "U"},
                              {"description", "Quad NAND gate"},
                              {"gates", Json::array({{{"symbol", "NAND2"}, {"pins", {"A", "B", "Y"}}}}) },
                              {"packages", {package, other}}});
        // Four gates of the same symbol.
        for (int g = 1; g < 4; ++g) components.back()["gates"].push_back({{"symbol", "NAND2"}, {"pins", {"A", "B", "Y"}}});
    }
    return Json{{"componentLibrary", components}}.dump();
}

// Runs the export for either library type. Writing the source file happens before the loop; each
// timed pass makes a new exporter and runs it from that file to the null device.
void ExportToNull(benchmark::State& state, int type, const std::string& text, const char* name) {
    RegisterOrliskStrings();
    // Any message reported during the export marks the benchmark as failed. The handler refers to
    // state, which belongs to this call.
    merrowby::SetMessageHandler([&](const merrowby::JobMessage& m) { state.SkipWithError(m.text.GetString()); });
    ScratchFolder folder;
    const std::string source = folder / name;
    ScratchFolder::WriteFile(source, text);
    for (auto _ : state) {
        CExportPads exporter;
        exporter.SetSource(type, CString(source), false);
        benchmark::DoNotOptimize(exporter.Start("/dev/null", nullptr));
    }
    // Removes the handler before the function returns, as its reference to state must not be used
    // after that.
    merrowby::SetMessageHandler(nullptr);
}

// The library text is built as an argument, before the timed loop is entered. It holds 160,000
// pads.
void BM_DecalLibrary10000(benchmark::State& state) {
    ExportToNull(state, ExportPcbSymbolLibrary, DecalLibrary(10000), "decals.psl");
}
BENCHMARK(BM_DecalLibrary10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// With two packages for each component, the export covers 10,000 packages.
void BM_PartLibrary5000(benchmark::State& state) {
    ExportToNull(state, ExportPartLibrary, PartLibrary(5000), "parts.cml");
}
BENCHMARK(BM_PartLibrary5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tokens through the writer: no allocation per token once warm.
void BM_WriteTokens(benchmark::State& state) {
    // One writer serves the whole run, so whatever it has set up in the first passes is reused in
    // the later ones.
    CExportWriter writer;
    if (!writer.Open("/dev/null")) state.SkipWithError("cannot open the null device");
    int n = 0;
    for (auto _ : state) {
        writer.WriteToken("123.45");
        writer.WriteToken("\"quoted\" name", true);
        // Each pass writes two tokens, so a line ends after 16 of them and lines do not grow with
        // the number of passes.
        if (++n % 8 == 0) writer.EndLine();
    }
    writer.Close();
    // Counts two items for each pass, which makes the reported rate tokens per second.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_WriteTokens);

} // namespace

// Defines main, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
