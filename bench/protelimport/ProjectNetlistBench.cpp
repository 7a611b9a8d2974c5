// A generated project of 8 record schematic sheets, each with 40 sheet
// symbols and 5,000 records, read whole with its hierarchy resolved; and a
// generated Protel netlist of 2,000 components and 5,000 nets read into a
// board.
#include "protelimport/netlist/CImportTargetNetlist.h"
#include "protelimport/schematic/CImportProjectConfig.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Generates a schematic project and a netlist as text, saves them in scratch folders and times the
// two importers on them. For the project, ProjectSheet makes each sheet and ProjectRead lists them
// all in a project file, so the file names must agree in three places: on disk, in the project and
// in the sheet symbols. For the netlist, the board first receives the footprint and part that the
// text names. Generation stays outside the timed loops, while each pass starts from an empty
// design.
std::string ProjectNum(int v) {
    return std::to_string(v);
}

// Sheet k (1 to 8): rows of resistors wired to their neighbours, the ports
// IN and OUT, 40 sheet symbols of sheet k + 1 (the last sheet's name no
// file) with the entries IN and OUT, and wires up to the record count.
std::string ProjectSheet(int k, int sheets, int records) {
    std::string text = "|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0|WEIGHT=1\n";
    int index = 0;
    // Counts the records written, so index is always the number of the next one. The header line
    // bypasses this and is not counted.
    auto add = [&](const std::string& line) {
        text += line + "\n";
        ++index;
    };
    const std::string n = ProjectNum(k);
    for (int c = 0; c < 400; ++c) {
        const int x = 100 + (c % 20) * 100, y = 100 + (c / 20) * 100;
        // Taken before the component is added, so it is the component's own record number, to
        // which its pins and designator refer. The first component is 0, its pins 1 and 2, its
        // designator 3 and its wire 4, so the second component is 5.
        const int owner = index;
        add("|RECORD=1|LIBREFERENCE=RES|COMPONENTDESCRIPTION=part|PARTCOUNT=2|CURRENTPARTID=1|LOCATION.X=" +
            ProjectNum(x) + "|LOCATION.Y=" + ProjectNum(y));
        add("|RECORD=2|OWNERINDEX=" + ProjectNum(owner) + "|OWNERPARTID=1|LOCATION.X=" + ProjectNum(x - 10) +
            "|LOCATION.Y=" + ProjectNum(y) + "|PINLENGTH=10|PINCONGLOMERATE=26|NAME=1|DESIGNATOR=1");
        add("|RECORD=2|OWNERINDEX=" + ProjectNum(owner) + "|OWNERPARTID=1|LOCATION.X=" + ProjectNum(x + 10) +
            "|LOCATION.Y=" + ProjectNum(y) + "|PINLENGTH=10|PINCONGLOMERATE=24|NAME=2|DESIGNATOR=2");
        add("|RECORD=34|OWNERINDEX=" + ProjectNum(owner) + "|LOCATION.X=" + ProjectNum(x) + "|LOCATION.Y=" +
            ProjectNum(y + 6) + "|TEXT=R" + n + "_" + ProjectNum(c + 1) + "|NAME=Designator");
        // The last of the 20 in a row has no right neighbour. The wire runs from x + 20, the end
        // of the right pin, to x + 80, which is 20 short of the next resistor's centre.
        if (c % 20 != 19)
            add("|RECORD=27|LOCATIONCOUNT=2|X1=" + ProjectNum(x + 20) + "|Y1=" + ProjectNum(y) + "|X2=" +
                ProjectNum(x + 80) + "|Y2=" + ProjectNum(y));
    }
    add("|RECORD=18|NAME=IN|STYLE=0|IOTYPE=1|WIDTH=30|LOCATION.X=0|LOCATION.Y=100");
    add("|RECORD=27|LOCATIONCOUNT=2|X1=30|Y1=100|X2=90|Y2=100");
    add("|RECORD=18|NAME=OUT|STYLE=0|IOTYPE=2|WIDTH=30|LOCATION.X=2100|LOCATION.Y=100");
    for (int s = 0; s < 40; ++s) {
        // Ten symbols to a row, starting at y = 5000, well above the resistors, which end at 2000.
        const int x = 100 + (s % 10) * 200, y = 5000 + (s / 10) * 200;
        add("|RECORD=15|LOCATION.X=" + ProjectNum(x) + "|LOCATION.Y=" + ProjectNum(y) + "|XSIZE=100|YSIZE=60|ISSOLID=T");
        // Entries, name and file name carry no owner index, so they have to follow directly after
        // their sheet symbol.
        add("|RECORD=16|NAME=IN|SIDE=0|DISTANCEFROMTOP=2");
        add("|RECORD=16|NAME=OUT|SIDE=1|DISTANCEFROMTOP=2");
        add("|RECORD=32|LOCATION.X=" + ProjectNum(x) + "|LOCATION.Y=" + ProjectNum(y + 5) + "|TEXT=S" + ProjectNum(k + 1));
        add("|RECORD=33|TEXT=" + (k < sheets ? "sheet" + ProjectNum(k + 1) + ".SchDoc" : std::string()));
        add("|RECORD=27|LOCATIONCOUNT=2|X1=" + ProjectNum(x - 40) + "|Y1=" + ProjectNum(y - 20) + "|X2=" +
            ProjectNum(x) + "|Y2=" + ProjectNum(y - 20));
    }
    // Fills up with short wires, 40 to a row with gaps of 10. The records above come to 2,223, so
    // a smaller limit adds nothing here and does not shorten the sheet.
    for (int w = 0; index < records; ++w) {
        const int y = 9000 + (w / 40) * 20, x = (w % 40) * 50;
        add("|RECORD=27|LOCATIONCOUNT=2|X1=" + ProjectNum(x) + "|Y1=" + ProjectNum(y) + "|X2=" + ProjectNum(x + 40) +
            "|Y2=" + ProjectNum(y));
        // The limit is tested again because the wire just added may have been the last one
        // allowed. Every fourth wire gets a label: wire 4 is N1.
        if (index < records && w % 4 == 0)
            add("|RECORD=25|LOCATION.X=" + ProjectNum(x + 10) + "|LOCATION.Y=" + ProjectNum(y) + "|TEXT=N" +
                ProjectNum(w / 4));
    }
    return text;
}

void ProjectRead(benchmark::State& state) {
    constexpr int kSheets = 8;
    ScratchFolder folder;
    std::string project = "[Design]\r\n";
    // Counts from 1 because sheet k names sheet k + 1 as its child.
    for (int k = 1; k <= kSheets; ++k) {
        ScratchFolder::WriteFile(folder / ("sheet" + ProjectNum(k) + ".SchDoc"), ProjectSheet(k, kSheets, 5000));
        project += "DocumentPath=sheet" + ProjectNum(k) + ".SchDoc\r\n";
    }
    const std::string path = folder / "generated.PrjPcb";
    ScratchFolder::WriteFile(path, project);
    for (auto _ : state) {
        auto design = std::make_unique<CScmDesign>();
        auto reader = std::make_unique<CImportProjectConfig>();
        void* handle = nullptr;
        if (reader->OpenDesign(CString(path), design.get(), 0, handle, nullptr) != MerrowbyComplete)
            state.SkipWithError("the generated project did not read");
        benchmark::DoNotOptimize(design->GetComponentCount());
        // Destroys the reader while the design it read into still exists, and within the timed
        // pass.
        reader.reset();
    }
}
BENCHMARK(ProjectRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// 2,000 sixteen-pin components; net j holds pin (j % 16) + 1 of the
// components j % 2,000 to (j + 5) % 2,000, six nodes each.
void NetlistRead(benchmark::State& state) {
    ScratchFolder folder;
    std::string text;
    for (int c = 0; c < 2000; ++c) text += "[\r\nU" + ProjectNum(c) + "\r\nDIP16\r\nIC\r\n\r\n\r\n\r\n]\r\n";
    for (int j = 0; j < 5000; ++j) {
        text += "(\r\nN" + ProjectNum(j) + "\r\n";
        for (int i = 0; i < 6; ++i)
            text += "U" + ProjectNum((j + i * 337) % 2000) + "-" + ProjectNum((j / 2000 * 6 + i) % 16 + 1) + "\r\n";
        text += ")\r\n";
    }
    const std::string path = folder / "generated.net";
    ScratchFolder::WriteFile(path, text);
    for (auto _ : state) {
        auto design = std::make_unique<CPcbDesign>();
        // The footprint and part names must match those in the component blocks of the text, and
        // the pads are named 1 to 16 like the pin numbers after the dash. Both are made anew
        // because each pass has its own design, so this small setup is timed too.
        CSymbol* dip = design->NewSymbol("DIP16");
        for (int p = 1; p <= 16; ++p) dip->AddPad(nullptr, CPoint(p * 254000, 0), nullptr)->SetName(CString(ProjectNum(p)));
        design->NewPart("IC");
        CImportTargetNetlist reader;
        if (reader.Import(CString(path), design.get(), 0x8, nullptr) != MerrowbyComplete)
            state.SkipWithError("the generated netlist did not read");
        benchmark::DoNotOptimize(design->GetComponentCount());
    }
}
BENCHMARK(NetlistRead)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
