// Whole designs read into a real board and written back from it.

#include "bench/designfile/GeneratedBoard.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/geometry/Diagnostics.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using namespace marrowick::designfile;

// The board of a generated design of that many components, read once.
BoardReadTarget& readBoard(int components) {
    static std::map<int, std::unique_ptr<BoardReadTarget>> boards;
    auto [it, inserted] = boards.try_emplace(components);
    if (inserted) {
        it->second = std::make_unique<BoardReadTarget>();
        const std::string text = marrowick::bench::generateBoard(components);
        DesignScanner scanner(text, "generated.dsn");
        marrowick::geometry::DiagnosticsCapture quiet;
        DesignTextFile::read(scanner, *it->second);
    }
    return *it->second;
}

// The whole read into a real board: records, nets, rules, components, pins,
// traces and vias, and the traces normalised.
void BM_ReadIntoBoard(benchmark::State& state) {
    const std::string text = marrowick::bench::generateBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        BoardReadTarget target;
        marrowick::geometry::DiagnosticsCapture quiet;
        if (DesignTextFile::read(scanner, target) != DesignReadResult::READ_OK) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target.board());
        if (target.board()) {
            const marrowick::board::ItemSearchTree& tree = target.board()->searchTrees().defaultTree();
            state.counters["leaves"] = tree.leafCount();
            state.counters["height"] = tree.height();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadIntoBoard)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole design written from the board to a file, as a save does: through
// a temporary file renamed onto the target. Not into memory: a string stream
// of 50 MB that grows by copying would measure the stream, not the writer.
void BM_WriteDesign(benchmark::State& state) {
    BoardReadTarget& target = readBoard(static_cast<int>(state.range(0)));
    if (!target.board()) {
        state.SkipWithError("read failed");
        return;
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_write_" + std::to_string(::getpid()) + ".dsn");
    for (auto _ : state) {
        marrowick::geometry::DiagnosticsCapture quiet;
        if (!DesignTextFile::writeFile(path.string(), *target.board(), target.routingJobSettings(), "generated")) {
            state.SkipWithError("write failed");
        }
    }
    std::error_code error;
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
    std::filesystem::remove(path, error);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["traces"] = static_cast<double>(target.board()->allTraces().size());
}
BENCHMARK(BM_WriteDesign)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
