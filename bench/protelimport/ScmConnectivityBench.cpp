// The finishing sequence of the schematic readers on generated sheets:
// rows of two-pin parts linked by wires that meet at junctions, with
// labels, power objects and pins that the passes must connect.
#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BenchReader : public CImportProtelScm {
public:
    bool IsMyFile(const CString&, UINT, CTypedDocTemplate*&, void*&, bool) override { return true; }
    void ReadImport() override {}
};

struct Sheet {
    std::unique_ptr<CScmDesign> design = std::make_unique<CScmDesign>();
    std::unique_ptr<BenchReader> reader = std::make_unique<BenchReader>();
};

// A sheet of about `wires` wires: each link between two parts is two wires
// of separate nets meeting at a marked junction, their far ends on
// junctions where the parts' pins stand; every tenth link is labelled and
// every row starts at a power object.
std::unique_ptr<Sheet> GeneratedSheet(int wires) {
    auto sheet = std::make_unique<Sheet>();
    CDesign& design = *sheet->design;
    BenchReader& reader = *sheet->reader;
    reader.m_Design = &design;
    CPage* page = design.NewPage();
    reader.SetPage(page);
    reader.PrepareStyles();
    CScmItems& items = design.ScmItems();
    const int u = reader.ScaleLength(1);
    CSymbol* symbol = design.NewSymbol("RES");
    symbol->AddPad(nullptr, CPoint(0, 0), nullptr)->SetName("1");
    symbol->AddPad(nullptr, CPoint(10 * u, 0), nullptr)->SetName("2");
    const int perRow = 50;
    const int links = wires / 2;
    for (int i = 0; i <= links; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        const CPoint at(col * 30 * u, row * 40 * u);
        CComponent* part = design.NewComponent(CString::Formatted("R%d", i + 1));
        items.PlaceInstance(part->AddSymbolInstance(symbol), at, 0, page);
        if (col == 0) {
            CSymbolInstance* power = design.AddSymbolInstance(reader.GetPowerSymbol(4, 0), nullptr);
            items.PlaceInstance(power, at, 0, page);
            reader.MarkPower(power);
            design.NewNet(CString::Formatted("GND%d", row), true)->AddNode(power->Pads()[0]);
        }
        if (col == perRow - 1 || i == links) continue;
        const CPoint a = at + CPoint(10 * u, 0), mid = at + CPoint(20 * u, 0), b = at + CPoint(30 * u, 0);
        CNet* left = design.NewNet("", false);
        CNet* right = design.NewNet("", false);
        CJunction* ja = items.AddJunction(left, a, nullptr, page);
        CJunction* jm = items.AddJunction(left, mid, nullptr, page);
        CJunction* jm2 = items.AddJunction(right, mid, nullptr, page);
        CJunction* jb = items.AddJunction(right, b, nullptr, page);
        items.AddWire(left, ja, jm, a, mid, nullptr, page);
        items.AddWire(right, jm2, jb, mid, b, nullptr, page);
        reader.MarkJunction(jm);
        if (i % 10 == 0) {
            CScmText* label = items.AddText(CString::Formatted("L%d", i), a + CPoint(3 * u, 0), items.FirstTextStyle(), page);
            reader.MarkLabel(label);
        }
    }
    return sheet;
}

void FinishingSequence(benchmark::State& state) {
    const int wires = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Sheet> sheet = GeneratedSheet(wires);
        state.ResumeTiming();
        sheet->reader->AttachNetLabels();
        sheet->reader->FinishSheet();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(wires);
}
BENCHMARK(FinishingSequence)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
