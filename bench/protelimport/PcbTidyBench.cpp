// The tidying of nets after a PCB ASCII read: stacked vias merged, the
// no-net net split into its pieces and those merged into the nets they
// touch, free component pads joined to the tracks through them.
#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/corlow/CDesign.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// 5,000 nets; 10,000 vias stacked in pairs; 40,000 routed tracks from the
// vias of each net; 10,000 tracks without a net in pieces of two that start
// on a via; 1,000 components with two free pads that a track of a net runs
// through. Deterministic.
std::string TidyBoard() {
    constexpr int kNets = 5000, kViaPlaces = 5000, kNetTracks = 40000, kNoNetPieces = 5000, kComponents = 1000;
    std::string text = "|RECORD=Board|KIND=Protel_Advanced_PCB|VERSION=5.00"
                       "|LAYER1NAME=TopLayer|LAYER1PREV=0|LAYER1NEXT=32"
                       "|LAYER32NAME=BottomLayer|LAYER32PREV=1|LAYER32NEXT=0|LAYER33NAME=TopOverlay\n";
    for (int n = 1; n <= kNets; ++n) text += "|RECORD=Net|ID=" + std::to_string(n) + "|NAME=N" + std::to_string(n) + "\n";
    auto at = [](int x, int y) { return "|X=" + std::to_string(x) + "mil|Y=" + std::to_string(y) + "mil"; };
    auto track = [](int net, int x1, int y1, int x2, int y2) {
        std::string t = "|RECORD=Track";
        if (net > 0) t += "|NET=" + std::to_string(net);
        return t + "|LAYER=TOP|X1=" + std::to_string(x1) + "mil|Y1=" + std::to_string(y1) + "mil|X2=" +
               std::to_string(x2) + "mil|Y2=" + std::to_string(y2) + "mil|WIDTH=10mil\n";
    };
    // Components first: their pads are read in Phase 1.
    for (int c = 0; c < kComponents; ++c) {
        const int x = 200 + (c % 100) * 200, y = 30000 + (c / 100) * 200;
        text += "|RECORD=Component|ID=" + std::to_string(c) + "|LAYER=TOP" + at(x, y) + "|PATTERN=R\n";
        for (int p = 0; p < 2; ++p)
            text += "|RECORD=Pad|COMPONENT=" + std::to_string(c) + "|LAYER=MULTILAYER|NAME=" + std::to_string(p + 1) +
                    at(x + p * 100, y) + "|XSIZE=60mil|YSIZE=60mil|HOLESIZE=30mil\n";
    }
    std::uint32_t seed = 2718;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    // Via places on a grid, each place a net's.
    auto placeX = [](int i) { return (i % 100) * 250; };
    auto placeY = [](int i) { return (i / 100) * 250; };
    auto placeNet = [](int i) { return 1 + i % kNets; };
    for (int i = 0; i < kViaPlaces; ++i)
        for (int k = 0; k < 2; ++k)
            text += "|RECORD=Via|NET=" + std::to_string(placeNet(i)) + at(placeX(i), placeY(i)) +
                    "|DIAMETER=40mil|HOLESIZE=20mil\n";
    for (int t = 0; t < kNetTracks; ++t) {
        const int i = static_cast<int>(next() % kViaPlaces);
        const int dx = static_cast<int>(next() % 100) + 10;
        text += track(placeNet(i), placeX(i), placeY(i), placeX(i) + dx, placeY(i) + 30);
    }
    for (int p = 0; p < kNoNetPieces; ++p) {
        const int i = static_cast<int>(next() % kViaPlaces);
        const int x = placeX(i), y = placeY(i);
        text += track(0, x, y, x - 60, y - 60);
        text += track(0, x - 60, y - 60, x - 120, y - 60);
    }
    for (int c = 0; c < kComponents; ++c) {
        const int x = 200 + (c % 100) * 200, y = 30000 + (c / 100) * 200;
        text += track(1 + c % kNets, x - 50, y, x + 150, y);
    }
    return text;
}

void TidyBoardRead(benchmark::State& state) {
    ScratchFolder folder;
    CRegistry::SetStorePath(CString(folder / "settings.ini"));
    // Tracks without a net are read as routed tracks of the no-net net.
    CAppRegistry("Protel").SetValue("ImportNoNetAsCopper", 0);
    const std::string path = folder / "tidy.pcb";
    ScratchFolder::WriteFile(path, TidyBoard());
    for (auto _ : state) {
        CPcbDesign design;
        CImportPcb reader;
        void* handle = nullptr;
        if (reader.OpenDesign(CString(path), &design, 0x4000, handle, nullptr) != MerrowbyComplete)
            state.SkipWithError("the read failed");
    }
}
BENCHMARK(TidyBoardRead)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
