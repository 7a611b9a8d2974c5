// The board snapshot of the largest example board and of the generated
// board of 20,000 components: written, read back through the controller,
// and, for comparison, the same board read from its design text. The
// counters give the sizes of the snapshot and of the design text.
#include "bench/interaction/ExampleBoard.h"
#include "bench/designfile/GeneratedBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace marrowick;

// A controller without a board read.
struct Controller : bench::ExampleBoard {
    // Hands the base class an empty file name. The benchmarks fill the controller themselves, from
    // a stream, after construction.
    Controller() : bench::ExampleBoard("") {}
};

// The design text and its snapshot; 0 components stands for the example
// board.
struct Sample {
    std::string design;
    std::string snapshot;
};

// Builds a sample on the first request for a size and keeps it for the life of the program. Map
// nodes do not move when others are added, so a returned reference stays valid while later
// benchmarks ask for other sizes.
const Sample& sample(int components) {
    static std::map<int, Sample> samples;
    // Inserted is true only for a size not seen before. Argument 20000 therefore generates its
    // board once, and the three benchmarks share the result.
    auto [it, inserted] = samples.try_emplace(components);
    if (inserted) {
        if (components == 0) {
            std::ifstream in(std::string(DESIGN_DATA_DIR) + "/complex_hierarchy.dsn", std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            it->second.design = text.str();
        } else {
            it->second.design = bench::generateBoard(components);
        }
        // The snapshot is taken from the design text just stored, so both describe the same board.
        // If no snapshot comes back, the string stays empty, which BM_ReadSnapshot tests for.
        Controller c;
        geometry::DiagnosticsCapture quiet;
        std::istringstream in(it->second.design);
        c.controller.readDesign(&in, "bench.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET);
        it->second.snapshot = c.controller.snapshotBytes("bench").value_or("");
    }
    return it->second;
}

void sizes(benchmark::State& state, const Sample& s) {
    // Megabytes are decimal here: 2,500,000 bytes show as 2.5.
    state.counters["design_MB"] = static_cast<double>(s.design.size()) / 1e6;
    state.counters["snapshot_MB"] = static_cast<double>(s.snapshot.size()) / 1e6;
}

void BM_ReadDesignText(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each pass starts from a new controller, so its construction and destruction count in the
        // time along with the read.
        Controller c;
        geometry::DiagnosticsCapture quiet;
        std::istringstream in(s.design);
        if (c.controller.readDesign(&in, "bench.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET) !=
            designfile::DesignReadResult::READ_OK)
            state.SkipWithError("read failed");
    }
    sizes(state, s);
}
BENCHMARK(BM_ReadDesignText)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshot(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    // Called before the loop starts, this keeps the loop from running at all.
    if (s.snapshot.empty()) state.SkipWithError("no snapshot");
    for (auto _ : state) {
        Controller c;
        geometry::DiagnosticsCapture quiet;
        std::istringstream in(s.snapshot);
        if (!c.controller.readSnapshot(&in, "bench.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET).ok)
            state.SkipWithError("read failed");
    }
    sizes(state, s);
}
BENCHMARK(BM_ReadSnapshot)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WriteSnapshot(benchmark::State& state) {
    const Sample& s = sample(static_cast<int>(state.range(0)));
    Controller c;
    geometry::DiagnosticsCapture quiet;
    // The board is read once, ahead of the loop, so that only the writing is timed. It comes from
    // the snapshot rather than the design text.
    std::istringstream in(s.snapshot);
    if (!c.controller.readSnapshot(&in, "bench.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET).ok)
        state.SkipWithError("read failed");
    // The bytes are discarded. DoNotOptimize keeps the compiler from dropping the call as unused.
    for (auto _ : state) benchmark::DoNotOptimize(c.controller.snapshotBytes("bench"));
    sizes(state, s);
}
BENCHMARK(BM_WriteSnapshot)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
