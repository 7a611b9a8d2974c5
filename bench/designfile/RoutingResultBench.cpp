// The design read into a real router board, and the files written from it
// for a calling program: the routing result and its command text.

#include "bench/designfile/GeneratedBoard.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/ResultScriptConverter.h"
#include "router/designfile/RoutingResultWriter.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace marrowick::designfile;

// One generated board per size, read once into a real board.
struct ReadBoard {
    // Kept so that the read benchmark can scan the same text again.
    std::string text;
    BoardReadTarget target;
    // The routing result written once from the board: the input of the conversion and the byte
    // count of the write benchmark. Empty if the read gave no board.
    std::string result;
};

// Generates, reads and writes a size on its first request and keeps it until the program ends, so
// benchmarks of that size share one board. They call it before their loop, which keeps this work
// out of the timing.
ReadBoard& readBoard(int components) {
    static std::map<int, std::unique_ptr<ReadBoard>> boards;
    std::unique_ptr<ReadBoard>& entry = boards[components];
    if (!entry) {
        entry = std::make_unique<ReadBoard>();
        entry->text = marrowick::bench::generateBoard(components);
        marrowick::geometry::DiagnosticsCapture quiet;
        DesignScanner scanner(entry->text, "generated.dsn");
        DesignTextFile::read(scanner, entry->target);
        // A missing board is the sign of a failed read; the benchmarks that use the board test for
        // it again.
        if (entry->target.board()) {
            std::ostringstream out;
            RoutingResultWriter::write(*entry->target.board(), &out, "generated.dsn");
            entry->result = out.str();
        }
    }
    return *entry;
}

// Only the text comes from the shared entry. Each iteration reads it into a new target, whose
// destruction is timed as well.
void BM_ReadDesignIntoBoard(benchmark::State& state) {
    const std::string& text = readBoard(static_cast<int>(state.range(0))).text;
    marrowick::geometry::DiagnosticsCapture quiet;
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        BoardReadTarget target;
        if (DesignTextFile::read(scanner, target) != DesignReadResult::READ_OK) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.board());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadDesignIntoBoard)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Writes the shared board into a fresh string stream each time, so the growth of that stream is
// part of the measured time.
void BM_WriteRoutingResult(benchmark::State& state) {
    ReadBoard& board = readBoard(static_cast<int>(state.range(0)));
    if (!board.target.board()) {
        state.SkipWithError("read failed");
        return;
    }
    for (auto _ : state) {
        std::ostringstream out;
        RoutingResultWriter::write(*board.target.board(), &out, "generated.dsn");
        benchmark::DoNotOptimize(out.tellp());
    }
    // The length of the text stored by readBoard stands for each iteration, as the same board and
    // design name are written.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(board.result.size()));
    state.counters["MB"] = static_cast<double>(board.result.size()) / 1e6;
}
BENCHMARK(BM_WriteRoutingResult)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Converts the stored result text against the very board it was written from. Each iteration
// copies the text into a new input stream, and throughput counts this input, not the commands
// produced.
void BM_ConvertResultToCommands(benchmark::State& state) {
    ReadBoard& board = readBoard(static_cast<int>(state.range(0)));
    if (!board.target.board()) {
        state.SkipWithError("read failed");
        return;
    }
    marrowick::geometry::DiagnosticsCapture quiet;
    for (auto _ : state) {
        std::istringstream in(board.result);
        std::ostringstream out;
        ResultScriptConverter::convert(&in, &out, *board.target.board());
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(board.result.size()));
}
BENCHMARK(BM_ConvertResultToCommands)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
