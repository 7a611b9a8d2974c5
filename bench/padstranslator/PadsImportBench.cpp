// The PADS library reader: decal libraries of n DIP-16 decals, each with its
// own pad stack size (so pad style matching sees n distinct styles), read
// into a library.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/import/CImportPads.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

// Builds a decal library as text, saves it once to a scratch file and times a full import of that
// file. Each pass uses a new reader and a new design, so no pass sees decals left by an earlier
// one. The decal count is also reported as N, from which the growth of the time is fitted.
std::string DecalLibrary(int n) {
    std::ostringstream text;
    for (int s = 0; s < n; ++s) {
        text << "DIP16_" << s << " I 0 0 0 400 0 2 16 1 1\r\n";
        text << "CLOSED 5 10 26\r\n-50 50\r\n750 50\r\n750 250\r\n-50 250\r\n-50 50\r\n";
        text << "OPEN 2 10 26\r\n-50 130 2700 -1800 0 0 0 0\r\n-50 170\r\n";
        text << "0 350 0 26 40 8\r\nDIP\r\n";
        for (int i = 0; i < 16; ++i) text << "T" << 100 * (i % 8) << ' ' << (i < 8 ? 0 : 300) << " 0 0\r\n";
        // Sizes run from 40 to 5039 and then repeat: decal 5000 gets 40 again, so the run of 10000
        // has each size twice.
        const int size = 40 + s % 5000;
        text << "PAD 0 3\r\n-2 " << size << " R 35\r\n-1 " << size << " R\r\n0 " << size << " R\r\n";
    }
    text << "*END*\r\n";
    return text.str();
}

void BM_ReadDecalLibrary(benchmark::State& state) {
    RegisterOrliskStrings();
    ScratchFolder folder;
    const std::string path = folder / "library.d";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the first read. Binary mode keeps the \r\n endings as generated.
    std::ofstream(path, std::ios::binary) << DecalLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CImportPads reader;
        CPcbSymDesign design;
        if (reader.Import(CString(path), &design, 0, nullptr) != MerrowbyComplete) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(reader.GetLibrary().Symbols().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDecalLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
