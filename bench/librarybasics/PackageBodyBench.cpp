// Package bodies: GetPackageDef with generation for a board of two thousand
// components on footprints of every family.

#include "librarybasics/packages/CCompPackageDef.h"
#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/FootprintDesign.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Design units in a millimetre. The bare numbers below use the same units: 254000 is the 2.54 mm
// pad pitch and 762000 the 7.62 mm row distance.
constexpr int kMm = 100000;

// Footprints of the families, each with pads, an outline and for some an
// area, and the definitions of a library (null style: none covers it).
struct BodyBoard {
    BodyBoard() {
        ScratchFolder::WriteFile(m_folder / "settings.ini", "[3DView]\nCompLayerClassName=\n");
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
        // One entry for each footprint, by index, so the array and the loop bound of 12 must
        // change together. The closing 0 means no style, and Fill passes over that footprint.
        const int styles[] = {CCompPackageDef::eDIL,   CCompPackageDef::eQuad,      CCompPackageDef::eChip,
                              CCompPackageDef::eBox,   CCompPackageDef::eAxial,     CCompPackageDef::eMELF,
                              CCompPackageDef::eCan,   CCompPackageDef::eLED,       CCompPackageDef::eDILSwitch,
                              CCompPackageDef::eLEDdisplay, CCompPackageDef::eBead, 0};
        for (int f = 0; f < 12; ++f) {
            CSymbol* symbol = m_design.NewSymbol(CString("FP" + std::to_string(f)));
            // Apart from the two-pad cases, the count cycles through 4, 8, 12 and 16: footprint 3
            // gets 16 pads and footprint 4 gets 4 again.
            const int pads = f == 2 || f == 5 ? 2 : 4 + 4 * (f % 4); // chips and MELFs have two
            for (int p = 0; p < pads; ++p) {
                CPadShapeGeometry g;
                g.kind = f % 3 == 0 ? kCircle : kRectangle;
                g.first = 150000;
                g.second = f % 3 == 0 ? 150000 : 60000;
                CPad* pad = symbol->AddPad(CString(std::to_string(p + 1)));
                pad->SetStyle(FootprintDesign::PadStyle(m_design.PcbItems(), g, f % 3 == 0 ? 80000 : 0));
                // Pads are numbered along the first row and back along the second. With 8 pads, p
                // = 3 sits at column 3 of row 0, p = 4 opposite it in row 1, and p = 7 back at
                // column 0.
                const int row = p < pads / 2 ? 0 : 1;
                const int column = row == 0 ? p : pads - 1 - p;
                pad->SetPosition(CPoint(column * 254000, row * 762000));
                // Comes last, once the pad has its style and position.
                pad->PlaceShape();
            }
            // The can and the LED, footprints 6 and 7, get a circle. The others get a box between
            // the pad rows: its sides at 100000 and 662000 stay 1 mm clear of the rows at 0 and
            // 762000.
            auto outline = std::make_unique<CDocShape>();
            static_cast<CShape&>(*outline) =
                f == 6 || f == 7 ? CShape::Circle(CPoint(0, 0), 5 * kMm / 2)
                                 : CShape(CBox(-kMm, kMm, pads / 2 * 254000, 662000));
            symbol->DocShapes().push_back(std::move(outline));
            // Only the footprint without a style gets an area, so the area and its height occur
            // just where Fill adds no rule.
            if (f == 11) {
                CArea* area = symbol->AddArea();
                area->SetPropertyFlags(0x20000);
                area->Shape() = CBoundaryShape(CShape(CBox(0, 2 * kMm, 3 * kMm, 5 * kMm)));
                area->SetAttribute("Height", 19, "4mm");
            }
            // Footprints and styles are pushed together, because Fill pairs them by index.
            m_footprints.push_back(symbol);
            m_styles.push_back(styles[f]);
        }
        // Every seventh component is an R with a value, the rest are U. The number i + 1 keeps the
        // names unique: R1, U2 and so on up to R8. As 7 and 12 share no factor, the R components
        // fall on all twelve footprints.
        for (int i = 0; i < 2000; ++i) {
            CComponent* component = m_design.NewComponent(CString((i % 7 == 0 ? "R" : "U") + std::to_string(i + 1)));
            component->AddSymbolInstance(m_footprints[i % m_footprints.size()]);
            if (i % 7 == 0) component->SetAttribute("Value", 0, "4k7");
            m_components.push_back(component);
        }
    }
    // A library of rules, one per covered footprint: each component gets a
    // bound copy generated over its footprint.
    void Fill(CCompPackageLibrary& library) const {
        for (std::size_t f = 0; f < m_footprints.size(); ++f) {
            if (m_styles[f] == 0) continue;
            auto* def = new CCompPackageDef(m_footprints[f]->GetName());
            def->SetStyle(m_styles[f]);
            // Odd footprints get pin style 1 and even ones 2, so both are exercised.
            def->SetPinStyle(f % 2 ? 1 : 2);
            def->SetRule();
            library.Add(def);
        }
    }

    ScratchFolder m_folder;
    CDesign m_design;
    // The vectors hold plain pointers to objects made through m_design. They are declared after it
    // and so are destroyed before it.
    std::vector<CSymbol*> m_footprints;
    std::vector<int> m_styles;
    std::vector<CComponent*> m_components;
};

void GetPackageDefWithGenerationForTwoThousandComponents(benchmark::State& state) {
    BodyBoard board;
    long primitives = 0;
    for (auto _ : state) {
        // A new library for each pass, so that no copy generated in an earlier pass is found
        // again. Filling it is part of the time.
        CCompPackageLibrary library;
        board.Fill(library);
        // Reset in each pass, so the counter gives the primitives of one board rather than a sum
        // over the passes.
        primitives = 0;
        for (CComponent* component : board.m_components)
            primitives += library.GetPackageDef(component)->GetPrimitiveCount();
        benchmark::DoNotOptimize(primitives);
    }
    state.counters["primitives"] = static_cast<double>(primitives);
}
BENCHMARK(GetPackageDefWithGenerationForTwoThousandComponents)->Unit(benchmark::kMillisecond);

} // namespace
