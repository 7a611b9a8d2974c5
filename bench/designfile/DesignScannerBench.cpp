/*
 * Times three ways of consuming a generated design text: token by token from memory, token by
 * token from a stream, and through the scope reader of the design keyword. Each benchmark fetches
 * its text before its loop, so generating it is not timed, and builds a new scanner in each
 * iteration so that every pass starts at the first character.
 */
#include "bench/designfile/GeneratedBoard.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace marrowick::designfile;

// Both texts are built on the first call, whichever size is asked for. Every argument other than
// 1000 gets the board of 20000, so a new Arg size needs its own text here.
const std::string& board(int components) {
    static std::string small = marrowick::bench::generateBoard(1000);
    static std::string large = marrowick::bench::generateBoard(20000);
    return components == 1000 ? small : large;
}

// Every token in NORMAL, from text in memory.
void BM_ScanTokensInMemory(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
    // Summed over all iterations, since the rate counter divides the total by the time of the
    // whole run.
    std::int64_t tokens = 0;
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        for (Token token = scanner.nextToken(); !token.isEnd(); token = scanner.nextToken()) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanTokensInMemory)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same from a stream, chunk by chunk.
void BM_ScanTokensFromStream(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The stream takes its own copy of the text, and that copy is part of the measured time.
        std::istringstream in(text);
        DesignScanner scanner(in, "generated.dsn");
        std::int64_t tokens = 0;
        for (Token token = scanner.nextToken(); !token.isEnd(); token = scanner.nextToken()) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ScanTokensFromStream)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The whole file through the generic scope body: what a read costs before
// any scope reader does work.
void BM_ReadWithGenericScopes(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DesignScanner scanner(text, "generated.dsn");
        DesignRecords records;
        ReadContext context(scanner, records);
        // Two tokens are taken first, the opening bracket and the pcb keyword, so that the scope
        // body starts right behind its keyword.
        scanner.nextToken();
        scanner.nextToken();
        const bool ok = Keyword::get(KeywordId::DESIGN_KEYWORD).readScope(context);
        if (!ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadWithGenericScopes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
