// The text schematic reader over a generated sheet: a library of 500
// components (two sub-parts each, pins and drawing), one instance of each,
// and 2,000 wires with labels, junctions, power objects and ports.
#include "protelimport/schematic/CImportScm.h"

#include "platform/corlow/CDesign.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string TextNum(int v) {
    return std::to_string(v);
}

std::string TextWire(int x1, int y1, int x2, int y2) {
    return "Wire 1 0 0 2 " + TextNum(x1) + " " + TextNum(y1) + " " + TextNum(x2) + " " + TextNum(y2) + "\n";
}

// Even p goes left and odd p right, a pair per row going down: pins 1 and 2 at y = 0, pins 3 and 4
// at y = -10. Only the first of the three closing sections has content.
std::string TextSubPart(int pins) {
    std::string text = "Rectangle -10 -5 10 5 0 0 0 0 0\n";
    for (int p = 0; p < pins; ++p)
        text += "Pin 0 0 0 0 1 1 10 " + TextNum(p % 2 ? 10 : -10) + " " + TextNum(-(p / 2) * 10) + " " + TextNum(p % 2 ? 0 : 2) +
                " 0 'P" + TextNum(p + 1) + "' '" + TextNum(p + 1) + "'\n";
    return text + "EndNormalPart\nEndDeMorganPart\nEndIEEEPart\n";
}

std::string TextGeneratedSheet(int components, int wires) {
    std::string text = "Protel for Windows - Schematic Capture Ascii File Version 1.2 - 2.0\n";
    // The count precedes the entries and must equal the number the loop below writes.
    text += "Library\n" + TextNum(components) + "\n";
    for (int c = 0; c < components; ++c) {
        text += "Component\n2\n1\nx\npart\nDIP8\n\n\n\n";
        for (int i = 0; i < 8; ++i) text += "0\n";
        // Both sub-parts come from the same call, so pin numbers 1 to 4 occur in each of them.
        text += "U?\n0\nTYPE" + TextNum(c) + "\nPart\n0 0\n" + TextSubPart(4) + TextSubPart(4);
    }
    text += "Sheet\n0 0 0 0 0 0 16777215\n";
    for (int c = 0; c < components; ++c) {
        const int x = 100 + (c % 25) * 80, y = 100 + (c / 25) * 80;
        // Refers to the library entry by its position c as well as by name, so the library loop
        // must keep the same order.
        text += "Part " + TextNum(x) + " " + TextNum(y) + " 0 0 0 0 1 " + TextNum(c) + " 0 0 'TYPE" + TextNum(c) + "' ''\n";
        // Neither this line nor PartType carries an index to its part, so both are written
        // directly after it.
        text += "Designator " + TextNum(x) + " " + TextNum(y + 10) + " 0 0 1 0 0 'U" + TextNum(c + 1) + "'\n";
        text += "PartType " + TextNum(x) + " " + TextNum(y - 10) + " 0 0 1 0 0 'TYPE" + TextNum(c) + "'\n";
        // Starts and stops 20 from the two part centres, 80 apart, at the height of the first pin
        // pair. The 25th part of a row has no right neighbour.
        if (c % 25 != 24) text += TextWire(x + 20, y, x + 60, y);
    }
    // The wires already written: one per part except each row's 25th, so 500 - 20 = 480. The
    // chains supply the other 1520, two at a time, in 760 rounds; an odd remainder would overshoot
    // by one.
    int added = components - components / 25;
    for (int chain = 0; added < wires; ++chain) {
        const int y = 3000 + (chain / 40) * 20, x = (chain % 40) * 50;
        text += TextWire(x, y, x + 50, y);
        text += TextWire(x + 25, y, x + 25, y + 10);
        added += 2;
        // Marks the spot where the upright wire meets the middle of the horizontal one.
        text += "Junction " + TextNum(x + 25) + " " + TextNum(y) + " 0\n";
        text += "NetLabel " + TextNum(x + 10) + " " + TextNum(y) + " 0 0 1 0 'N" + TextNum(chain / 40) + "'\n";
        if (chain % 2)
            text += "PowerObject 4 " + TextNum(x + 25) + " " + TextNum(y + 10) + " 0 0 0 'GND'\n";
        else
            text += "Port 0 1 0 30 " + TextNum(x - 5) + " " + TextNum(y + 10) + " 0 0 0 0 'P" + TextNum(chain) + "'\n";
    }
    return text + "EndSheet\n";
}

void TextSheetRead(benchmark::State& state) {
    ScratchFolder folder;
    const std::string path = folder / "generated.sch";
    ScratchFolder::WriteFile(path, TextGeneratedSheet(500, 2000));
    for (auto _ : state) {
        // A fresh design and reader for each iteration keep one read's contents out of the next;
        // creating and destroying them is part of the measured time.
        auto design = std::make_unique<CScmDesign>();
        auto reader = std::make_unique<CImportScm>();
        void* handle = nullptr;
        const MerrowbyResult result = reader->OpenDesign(CString(path), design.get(), 0, handle, nullptr);
        if (result != MerrowbyComplete) state.SkipWithError("the generated sheet did not read");
        benchmark::DoNotOptimize(design->GetComponentCount());
        // Releases the reader while the design it was handed still exists.
        reader.reset();
    }
}
BENCHMARK(TextSheetRead)->Unit(benchmark::kMillisecond);

} // namespace
