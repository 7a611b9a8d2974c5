// The PCB ASCII reader: the field tokenizer and typed readers over a
// generated file, and a full design read of a generated board.
#include "protelimport/pcbascii/CImportPcb.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CDesign.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// A board of tracks and vias over nets, deterministic for a count.
std::string GeneratedBoard(int tracks, int vias, int nets) {
    // The two copper layers are linked by number: 1 leads to 32 and 32 back to 1, with 0 at both
    // ends. Layer 33 has a name but no links.
    std::string text = "|RECORD=Board|KIND=Protel_Advanced_PCB|VERSION=5.00"
                       "|LAYER1NAME=TopLayer|LAYER1PREV=0|LAYER1NEXT=32"
                       "|LAYER32NAME=BottomLayer|LAYER32PREV=1|LAYER32NEXT=0|LAYER33NAME=TopOverlay\n";
    // IDs start at 1, matching the 1 + next() % nets used below; nets must therefore not be zero.
    for (int n = 1; n <= nets; ++n) text += "|RECORD=Net|ID=" + std::to_string(n) + "|NAME=N" + std::to_string(n) + "\n";
    // A fixed seed gives the same board in each run, so timings can be compared. The arithmetic is
    // unsigned and wraps at 32 bits by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < vias; ++i)
        text += "|RECORD=Via|NET=" + std::to_string(1 + static_cast<int>(next() % nets)) + "|X=" +
                std::to_string(next() % 10000) + "mil|Y=" + std::to_string(next() % 10000) +
                "mil|DIAMETER=40mil|HOLESIZE=20mil|STARTLAYER=TOP|ENDLAYER=BOTTOM\n";
    for (int i = 0; i < tracks; ++i) {
        // Kept in variables because the far end reuses them: each track is horizontal and 25 mils
        // long.
        const int x = static_cast<int>(next() % 10000), y = static_cast<int>(next() % 10000);
        text += "|RECORD=Track|NET=" + std::to_string(1 + static_cast<int>(next() % nets)) +
                "|LAYER=" + (i % 2 ? "TOP" : "BOTTOM") + "|X1=" + std::to_string(x) + "mil|Y1=" + std::to_string(y) +
                "mil|X2=" + std::to_string(x + 25) + "mil|Y2=" + std::to_string(y) +
                "mil|WIDTH=10mil|SUBPOLYINDEX=0|USERROUTED=TRUE\n";
    }
    return text;
}

// Measures only the splitting into fields and the number conversions, with no design built.
void TokenizerAndTypedReaders(benchmark::State& state) {
    std::string text;
    while (text.size() < 20u * 1024 * 1024) text += GeneratedBoard(2000, 400, 50);
    // The views point into text, which must not change or move from here on.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Each generated record ends with a newline, so the search succeeds. A last line without
        // one would give npos, and end + 1 would wrap round to 0.
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    for (auto _ : state) {
        long long sum = 0;
        for (std::string_view line : lines) {
            // The cursor shared by NextKey and Value; it starts again at 0 for each line.
            int pos = 0;
            std::string_view key;
            while (PcbFields::NextKey(line, pos, key)) {
                const std::string_view value = PcbFields::Value(line, pos);
                int length = 0;
                // X1, Y1, X2 and Y2 are read as lengths. ID also has two letters and is ruled out
                // by its I; it goes to the integer reader with all other keys, including the
                // single X and Y of vias.
                if (key.size() == 2 && key[0] != 'I') PcbFields::ToLength(value, length);
                else sum += PcbFields::ToInt(value);
                sum += length;
            }
        }
        // Using the sum keeps the compiler from dropping the conversions as dead code.
        benchmark::DoNotOptimize(sum);
    }
    // Lets the library report throughput in bytes per second; the total counts each pass over the
    // whole text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(TokenizerAndTypedReaders)->Unit(benchmark::kMillisecond);

// Reads the text as a board design once per iteration.
void ReadDesign(benchmark::State& state, const std::string& text) {
    ScratchFolder folder;
    const std::string path = folder / "board.pcb";
    ScratchFolder::WriteFile(path, text);
    for (auto _ : state) {
        // Design and reader are new in each pass, so their construction and destruction are timed
        // along with the read.
        CPcbDesign design;
        CImportPcb reader;
        void* handle = nullptr;
        const MerrowbyResult result = reader.OpenDesign(CString(path), &design, 0x4000, handle, nullptr);
        if (result != MerrowbyComplete) state.SkipWithError("the read failed");
    }
}

void FullDesignRead(benchmark::State& state) {
    ReadDesign(state, GeneratedBoard(100000, 20000, 500));
}
BENCHMARK(FullDesignRead)->Unit(benchmark::kMillisecond)->Iterations(1);

// A board of components of a few patterns (pads, silk lines and a
// designator each) at turns of 90 degrees on both sides, deterministic for
// a count: the merging of their footprints and their placement.
std::string ComponentBoard(int components, int patterns, int pads) {
    std::string text = "|RECORD=Board|KIND=Protel_Advanced_PCB|VERSION=5.00"
                       "|LAYER1NAME=TopLayer|LAYER1PREV=0|LAYER1NEXT=32"
                       "|LAYER32NAME=BottomLayer|LAYER32PREV=1|LAYER32NEXT=0|LAYER33NAME=TopOverlay"
                       "|LAYER34NAME=BottomOverlay\n";
    std::uint32_t seed = 4711;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    for (int c = 0; c < components; ++c) {
        // Each draw has its own declaration, which fixes the order in which the random values are
        // used.
        const int ox = static_cast<int>(next() % 20000), oy = static_cast<int>(next() % 20000);
        const int turn = static_cast<int>(next() % 4);
        const bool bottom = next() % 3 == 0;
        const std::string id = std::to_string(c);
        text += "|RECORD=Component|ID=" + id + "|LAYER=" + (bottom ? "BOTTOM" : "TOP") + "|X=" + std::to_string(ox) +
                "mil|Y=" + std::to_string(oy) + "mil|PATTERN=P" + std::to_string(c % patterns) +
                "|ROTATION=" + std::to_string(turn * 90) + "\n";
        for (int p = 0; p < pads; ++p) {
            // Two rows of pads / 2, 300 mils apart: of 16 pads, p = 9 lies at (100, 300). The
            // count should be even and at least 2; 1 would divide by zero, and with 5 the last pad
            // would fall on the third.
            int x = (p % (pads / 2)) * 100, y = p < pads / 2 ? 0 : 300;
            // The footprint point on the board: turned, then mirrored for the
            // bottom side.
            for (int t = 0; t < turn; ++t) {
                // One quarter turn anticlockwise, (x, y) to (-y, x): (100, 300) becomes (-300,
                // 100).
                std::swap(x, y);
                x = -x;
            }
            // Mirroring must follow the turn. (100, 300) turned once and mirrored gives (-300,
            // -100); in the other order it would give (300, 100).
            if (bottom) y = -y;
            text += "|RECORD=Pad|COMPONENT=" + id + "|LAYER=MULTILAYER|NAME=" + std::to_string(p + 1) + "|X=" +
                    std::to_string(ox + x) + "mil|Y=" + std::to_string(oy + y) +
                    "mil|XSIZE=60mil|YSIZE=60mil|SHAPE=ROUND|HOLESIZE=30mil|ROTATION=" + std::to_string(turn * 90) +
                    "\n";
        }
        text += "|RECORD=Text|COMPONENT=" + id + "|LAYER=TOPOVERLAY|X=" + std::to_string(ox) + "mil|Y=" +
                std::to_string(oy) + "mil|TEXT=U" + id + "|HEIGHT=60mil|WIDTH=6mil|DESIGNATOR=TRUE\n";
    }
    return text;
}

void ComponentBoardRead(benchmark::State& state) {
    ReadDesign(state, ComponentBoard(static_cast<int>(state.range(0)), 10, 16));
}
BENCHMARK(ComponentBoardRead)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
// Supplies main, so it may stand in only one source file of the program. Benchmarks registered in
// other files linked with it are run by it too.
BENCHMARK_MAIN();
