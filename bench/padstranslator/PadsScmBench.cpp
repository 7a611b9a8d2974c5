// The PADS schematic writer: a sheet of 5,000 part instances, 2,000 nets and
// 50 buses of 16 nets each, written whole to the null device.

#include "padstranslator/export/CExportPads.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/ScmDesignForm.h"
#include "platform/corlow/ScmSheetDesign.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

using ScmBenchJson = nlohmann::ordered_json;

// Applied in ScmPt and to the style sizes, so the coordinates passed around below are plain mils
// and must not be scaled beforehand.
constexpr int kScmMil = 2540;

ScmBenchJson ScmPt(int x, int y) {
    return ScmBenchJson::array({x * kScmMil, y * kScmMil});
}

// The JSON library turns a braced list into an object when each element is a pair starting with a
// string, as here. The two points start with numbers and so stay an array.
ScmBenchJson ScmPath(int x0, int y0, int x1, int y1) {
    return {{"points", {ScmPt(x0, y0), ScmPt(x1, y1)}}, {"closed", false}};
}

// Parts of one two-pin symbol in rows of 100, 300 mils apart; net n joins
// the pins of parts 5n/2 .. 5n/2 + 2 by wires (five pins, four wires); the
// first 800 nets are the nets of the buses, 16 to a bus, D00 to D15.
std::string LargeSheet(int parts, int nets, int buses) {
    // Styles, the symbol and the part type are referred to by name, here and in the components and
    // buses below, so renaming one means changing its uses too.
    ScmBenchJson sheet = {
        {"settings", {{"textStyle", "Std"}, {"nameStyle", "Std"}, {"lineStyle", "Thin"}, {"wireStyle", "Wire"},
                      {"junctionStyle", "DOT"}, {"busEntrySize", 100 * kScmMil}}},
        {"textStyles", {{{"name", "Std"}, {"height", 50 * kScmMil}, {"width", 10 * kScmMil}}}},
        {"lineStyles", {{{"name", "Thin"}, {"width", 10 * kScmMil}}}},
        {"wireStyles", {{{"name", "Wire"}, {"width", 10 * kScmMil}}}},
        {"padStyles", {{{"name", "PIN"}, {"shape", 0}, {"size", 10 * kScmMil}},
                       {{"name", "DOT"}, {"shape", 0}, {"size", 20 * kScmMil}}}},
        {"symbols", {{{"name", "R"},
                      {"labels", {{{"kind", 1}, {"position", ScmPt(0, 50)}, {"style", "Std"}}}},
                      {"pads", {{{"number", 1}, {"position", ScmPt(0, 0)}, {"style", "PIN"}},
                                {{"number", 2}, {"position", ScmPt(200, 0)}, {"style", "PIN"}}}},
                      {"lines", {{{"lineStyle", "Thin"}, {"outline", ScmPath(0, 0, 200, 0)}}}}}}},
        {"partTypes", {{{"name", "RES"}, {"reference", "R"}, {"gates", {{{"symbol", "R"}, {"pins", {"A", "B"}}}}}}}}};
    // An explicit array, since a default JSON value is null and would be written as such if there
    // were no parts.
    ScmBenchJson components = ScmBenchJson::array();
    for (int i = 0; i < parts; ++i)
        components.push_back({{"name", "R" + std::to_string(i + 1)},
                              {"partType", "RES"},
                              {"attributes", {{{"name", "Value"}, {"value", "10k"}, {"shown", true}}}},
                              {"instances", {{{"symbol", "R"}, {"at", ScmPt(300 * (i % 100), 300 * (i / 100))},
                                              {"labels", {{{"kind", 1}, {"position", ScmPt(300 * (i % 100), 300 * (i / 100) + 50)},
                                                           {"style", "Std"}}}}}}}});
    sheet["components"] = components;
    ScmBenchJson netList = ScmBenchJson::array(), wires = ScmBenchJson::array();
    // Nets, wires and buses all get their names here, which keeps them in step. With 50 buses, net
    // 17 is B1D01 and net 800, the first outside the buses, is N800.
    auto netName = [&](int n) {
        if (n < buses * 16) {
            char name[32];
            std::snprintf(name, sizeof name, "B%dD%02d", n / 16, n % 16);
            return std::string(name);
        }
        return "N" + std::to_string(n);
    };
    // Numbers the pins through all parts, two to a part, the second 200 mils to the right like pad
    // 2 of the symbol. Pin 203 is the second pin of part 101, in column 1 of row 1: x = 500, y =
    // 300.
    auto pinAt = [&](int pin, int& x, int& y) {
        const int part = pin / 2;
        x = 300 * (part % 100) + 200 * (pin % 2);
        y = 300 * (part / 100);
    };
    for (int n = 0; n < nets; ++n) {
        netList.push_back({{"name", netName(n)}});
        // Five pins per net need 2 * parts to be at least 5 * nets; 5,000 parts and 2,000 nets
        // match exactly. Net 3 takes pins 15 to 19, which are R8.2 to R10.2. A row holds 200 pins,
        // a multiple of five, so no net runs over into the next row.
        const int first = 5 * n;
        for (int k = 0; k < 4; ++k) {
            // Each wire starts at the pin where the one before it ended, giving a chain. Its
            // outline rises 100 mils from the first pin, crosses over and comes down on the
            // second.
            const int a = first + k, b = first + k + 1;
            int ax, ay, bx, by;
            pinAt(a, ax, ay);
            pinAt(b, bx, by);
            wires.push_back({{"net", netName(n)},
                             {"from", "R" + std::to_string(a / 2 + 1) + "." + std::to_string(a % 2 + 1)},
                             {"to", "R" + std::to_string(b / 2 + 1) + "." + std::to_string(b % 2 + 1)},
                             {"outline", {{"points", {ScmPt(ax, ay), ScmPt(ax, ay + 100), ScmPt(bx, ay + 100), ScmPt(bx, by)}},
                                          {"closed", false}}}});
        }
    }
    sheet["nets"] = netList;
    ScmBenchJson busList = ScmBenchJson::array();
    for (int b = 0; b < buses; ++b) {
        // Negative x keeps the buses to the left of the parts, which start at 0; bus 49 stands at
        // -5400.
        const int x = -500 - 100 * b;
        ScmBenchJson bus = {{"nets", ScmBenchJson::array()}, {"lineStyle", "Thin"},
                            {"outline", ScmPath(x, 0, x, 10000)}, {"terminals", ScmBenchJson::array()}};
        for (int i = 0; i < 16; ++i) {
            // The same numbering as the first buses * 16 nets, so nets must be at least that many
            // or a bus would name nets missing from the list.
            bus["nets"].push_back(netName(16 * b + i));
            bus["terminals"].push_back({{"net", netName(16 * b + i)}, {"at", ScmPt(x, 100 * i)}, {"entry", ScmPt(x + 50, 100 * i + 50)}});
        }
        busList.push_back(bus);
    }
    sheet["buses"] = busList;
    sheet["wires"] = wires;
    return ScmBenchJson{{"schematicDesign", sheet}}.dump();
}

// Parsing and reading the sheet are setup and not timed. An error reported before the loop keeps
// the loop from running, so a bad sheet gives no timing.
void BM_PadsScmSheet5000Parts(benchmark::State& state) {
    CHostJsonDocument document;
    std::string error;
    if (!document.Parse(LargeSheet(5000, 2000, 50), "sheet.json", error)) state.SkipWithError(error.c_str());
    CScmSheetDesign sheet;
    if (!ScmDesignForm::Read(document, sheet, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        // A new exporter for each pass, so no writer state carries over; the sheet itself is
        // shared by all passes.
        CExportPads exporter;
        exporter.SetExportType(ExportScmDesign);
        if (!exporter.Writer().Open("/dev/null")) state.SkipWithError("cannot open the null device");
        exporter.WriteSchematicBody(sheet);
        exporter.Writer().Close();
    }
}
BENCHMARK(BM_PadsScmSheet5000Parts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
