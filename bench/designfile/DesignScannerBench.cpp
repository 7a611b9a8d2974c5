#include "router/designfile/DesignScanner.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace marrowick::designfile;

// A board as real writers write it: placements with reals, package
// outlines, pins, net lists with quoted names and pin references, and above
// all routed wires. `components` sets the size (about 1.7 kB per component).
std::string generateBoard(int components) {
    std::uint64_t state = 12345;
    auto next = [&state](int bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    };
    std::string text;
    text.reserve(static_cast<std::size_t>(components) * 1800 + 1024);
    text += "(pcb \"generated.dsn\"\n  (parser\n    (string_quote \")\n    (space_in_quoted_tokens on)\n"
            "    (host_cad \"Ann's Board Editor\")\n  )\n  (resolution um 10)\n  (structure\n"
            "    (layer top_cu (type signal))\n    (layer bottom_cu (type signal))\n"
            "    (boundary (path pcb 0  173355 -136525  121285 -136525  121285 -90170  173355 -90170))\n"
            "    (via \"Via[0-1]_1200:600_um\")\n    (rule (width 800) (clearance 400.1))\n  )\n  (placement\n";
    for (int i = 0; i < components; ++i) {
        text += "    (component Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm::" + std::to_string(i) +
                "\n      (place R" + std::to_string(i) + " " + std::to_string(100000 + next(80000)) + ".000000 -" +
                std::to_string(90000 + next(40000)) + ".000000 front " + std::to_string(next(4) * 90) +
                ".000000 (PN 1.5K))\n    )\n";
    }
    text += "  )\n  (library\n";
    for (int i = 0; i < components; ++i) {
        text += "    (image Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm::" + std::to_string(i) + "\n";
        for (int k = 0; k < 4; ++k) {
            text += "      (outline (path signal 120  " + std::to_string(next(8000) - 4000) + " " +
                    std::to_string(next(8000) - 4000) + "  " + std::to_string(next(8000) - 4000) + " " +
                    std::to_string(next(8000) - 4000) + "))\n";
        }
        text += "      (pin Round[A]Pad_1600_um 1 0 0)\n      (pin Round[A]Pad_1600_um 2 7620 0)\n    )\n";
    }
    text += "  )\n  (network\n";
    for (int i = 0; i + 1 < components; i += 2) {
        text += "    (net \"Net-(R" + std::to_string(i) + "-Pad1)\"\n      (pins R" + std::to_string(i) + "-1 R" +
                std::to_string(i + 1) + "-2 \"TA-" + std::to_string(i) + "\"-1)\n    )\n";
    }
    text += "  )\n  (wiring\n";
    for (int i = 0; i < components * 8; ++i) {
        const int x = 100000 + next(80000);
        const int y = -90000 - next(40000);
        text += "    (wire (path " + std::string(i % 2 ? "top_cu" : "bottom_cu") + " 800  " + std::to_string(x) + " " +
                std::to_string(y) + "  " + std::to_string(x + next(3000)) + " " + std::to_string(y - next(3000)) +
                ")(net \"Net-(R" + std::to_string(next(components)) + "-Pad1)\")(type route))\n";
    }
    text += "  )\n)\n";
    return text;
}

const std::string& board(int components) {
    static std::string small = generateBoard(1000);
    static std::string large = generateBoard(20000);
    return components == 1000 ? small : large;
}

// Every token in NORMAL, from text in memory.
void BM_ScanTokensInMemory(benchmark::State& state) {
    const std::string& text = board(static_cast<int>(state.range(0)));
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
