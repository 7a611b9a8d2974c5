// The record schematic reader: both passes and the finishing sequence over
// a generated sheet of 10,000 records (200 components, 2,000 wires, labels,
// ports, power objects and junctions).
#include "protelimport/schematic/CImportScmV5.h"

#include "platform/corlow/CDesign.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string Num(int v) {
    return std::to_string(v);
}

// LOCATIONCOUNT has to match the number of X/Y pairs that follow, so a wire with more corners
// needs both changed.
std::string Wire(int x1, int y1, int x2, int y2) {
    return "|RECORD=27|LINEWIDTH=1|LOCATIONCOUNT=2|X1=" + Num(x1) + "|Y1=" + Num(y1) + "|X2=" + Num(x2) + "|Y2=" +
           Num(y2) + "\n";
}

// Components in rows with wires between neighbours, then chains of wires
// with labels, junctions, power ports and ports until the record count.
std::string GeneratedSheet(int records) {
    std::string text = "|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0|WEIGHT=1\n";
    // Counts the records added so far. The header line bypasses add, so the first component is
    // record 0, and the OWNERINDEX values rely on that numbering.
    int index = 0;
    auto add = [&](const std::string& line) {
        text += line;
        ++index;
    };
    for (int c = 0; c < 200; ++c) {
        const int x = 100 + (c % 20) * 100, y = 100 + (c / 20) * 100;
        // Taken before the component's own record is added, so it is that record's index: 0 for
        // the first part, 6 for the second, after five part records and one wire.
        const int owner = index;
        add("|RECORD=1|LIBREFERENCE=" + std::string(c % 3 ? "RES" : "CAP") +
            "|COMPONENTDESCRIPTION=part|PARTCOUNT=2|CURRENTPARTID=1|LOCATION.X=" + Num(x) + "|LOCATION.Y=" + Num(y) + "\n");
        add("|RECORD=2|OWNERINDEX=" + Num(owner) + "|OWNERPARTID=1|LOCATION.X=" + Num(x - 10) + "|LOCATION.Y=" + Num(y) +
            "|PINLENGTH=10|PINCONGLOMERATE=26|NAME=1|DESIGNATOR=1\n");
        add("|RECORD=2|OWNERINDEX=" + Num(owner) + "|OWNERPARTID=1|LOCATION.X=" + Num(x + 10) + "|LOCATION.Y=" + Num(y) +
            "|PINLENGTH=10|PINCONGLOMERATE=24|NAME=2|DESIGNATOR=2\n");
        add("|RECORD=14|OWNERINDEX=" + Num(owner) + "|OWNERPARTID=1|LOCATION.X=" + Num(x - 10) + "|LOCATION.Y=" +
            Num(y - 4) + "|CORNER.X=" + Num(x + 10) + "|CORNER.Y=" + Num(y + 4) + "\n");
        add("|RECORD=34|OWNERINDEX=" + Num(owner) + "|LOCATION.X=" + Num(x) + "|LOCATION.Y=" + Num(y + 6) +
            "|TEXT=R" + Num(c + 1) + "|NAME=Designator\n");
        // Runs from the outer end of this part's right pin (x + 10 plus length 10) to that of the
        // next part's left pin, at x + 100 - 20. The last part of each row of 20 has no right
        // neighbour.
        if (c % 20 != 19) add(Wire(x + 20, y, x + 80, y));
    }
    int chain = 0;
    // The parts take 200 * 5 records plus 190 wires, 1190 in all, whatever the limit. Each full
    // chain adds five, so 10,000 records need 1762 chains; the checks inside stop a chain midway
    // if the limit falls there.
    while (index < records) {
        // Chain 41 gets x = 50, y = 2020. Neighbours in a row share an end point, and the row step
        // of 20 keeps the stubs, 10 high, off the next row.
        const int y = 2000 + (chain / 40) * 20, x = (chain % 40) * 50;
        add(Wire(x, y, x + 50, y));
        if (index < records) add(Wire(x + 25, y, x + 25, y + 10));
        if (index < records) add("|RECORD=29|LOCATION.X=" + Num(x + 25) + "|LOCATION.Y=" + Num(y) + "\n");
        if (index < records) add("|RECORD=25|LOCATION.X=" + Num(x + 10) + "|LOCATION.Y=" + Num(y) + "|TEXT=N" + Num(chain / 40) + "\n");
        if (index < records && chain % 2)
            add("|RECORD=17|LOCATION.X=" + Num(x + 25) + "|LOCATION.Y=" + Num(y + 10) + "|STYLE=4|TEXT=GND\n");
        else if (index < records)
            add("|RECORD=18|NAME=P" + Num(chain) + "|STYLE=0|WIDTH=30|LOCATION.X=" + Num(x - 5) + "|LOCATION.Y=" +
                Num(y + 10) + "\n");
        ++chain;
    }
    return text;
}

void RecordSheetRead(benchmark::State& state) {
    ScratchFolder folder;
    const std::string path = folder / "generated.sch";
    // Written once before the loop, so generating the sheet is not timed.
    ScratchFolder::WriteFile(path, GeneratedSheet(10000));
    for (auto _ : state) {
        auto design = std::make_unique<CScmDesign>();
        auto reader = std::make_unique<CImportScmV5>();
        void* handle = nullptr;
        const MerrowbyResult result = reader->OpenDesign(CString(path), design.get(), 0, handle, nullptr);
        if (result != MerrowbyComplete) state.SkipWithError("the generated sheet did not read");
        benchmark::DoNotOptimize(design->GetComponentCount());
        reader.reset();
    }
}
BENCHMARK(RecordSheetRead)->Unit(benchmark::kMillisecond);

} // namespace
