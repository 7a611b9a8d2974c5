#include "bench/designfile/GeneratedBoard.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/HeadlessReadTarget.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace marrowick::designfile;

const std::string& board(int components) {
    static std::map<int, std::string> boards;
    auto [it, inserted] = boards.try_emplace(components);
    if (inserted) it->second = marrowick::bench::generateBoard(components);
    return it->second;
}

// A whole design read: every scope into records, then the board built
// through a headless target (the scopes not built yet pass through the
// generic body). The warnings about the generated board's stray wires are
// captured, as in every read below, so that the output stays a table.
void BM_ReadDesign(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        HeadlessReadTarget target;
        marrowick::geometry::DiagnosticsCapture quiet;
        const DesignReadResult result = DesignTextFile::read(scanner, target);
        if (result != DesignReadResult::READ_OK) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.keepouts().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadDesign)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The first phase alone: the records of every scope.
void BM_ReadRecords(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        DesignRecords records;
        marrowick::geometry::DiagnosticsCapture quiet;
        if (!DesignTextFile::readRecords(scanner, records)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(records.structures.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadRecords)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The second phase alone: the board from the records.
void BM_BuildBoard(benchmark::State& state) {
    DesignRecords records;
    DesignScanner scanner(board(static_cast<int>(state.range(0))), "generated.dsn");
    if (!DesignTextFile::readRecords(scanner, records)) state.SkipWithError("read failed");
    for (auto _ : state) {
        HeadlessReadTarget target;
        marrowick::geometry::DiagnosticsCapture quiet;
        const DesignReadResult result =
            DesignTextFile::build(records, target, nullptr, nullptr, marrowick::board::DiagnosticsLevel::QUIET);
        if (result != DesignReadResult::READ_OK) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(target.copperAreas().size());
    }
}
BENCHMARK(BM_BuildBoard)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
