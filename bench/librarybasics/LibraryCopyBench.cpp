// Copying a part library of 10,000 parts (half of them in groups of four)
// into an empty library with yes to all.

#include "librarybasics/libraries/CPartToLibrary.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Writes the JSON by hand. Even-numbered parts get a group numbered i / 8, so parts 0, 2, 4 and 6
// share G0 and part 8 opens G1. With 10,000 parts that makes 1,250 groups of four.
std::string PartLibraryText(int parts) {
    std::string text = "{\"kind\": \"parts\", \"items\": [";
    for (int i = 0; i < parts; ++i) {
        // The comma goes before each item but the first, so the array has no trailing comma, and
        // zero parts give an empty array.
        if (i > 0) text += ",\n";
        text += "{\"name\": \"PART" + std::to_string(i) + "\", \"version\": 1, \"pins\": 14";
        if (i % 2 == 0) text += ", \"group\": \"G" + std::to_string(i / 8) + "\"";
        text += ", \"gates\": [{\"symbol\": \"NAND\"}, {\"symbol\": \"NAND\"}], \"attributes\": {\"Value\": \"x\"}}";
    }
    return text + "]}";
}

void CopyTenThousandPartsIntoAnEmptyLibrary(benchmark::State& state) {
    ScratchFolder folder;
    const std::string source = folder / "source.plb";
    const std::string target = folder / "target.plb";
    ScratchFolder::WriteFile(source, PartLibraryText(10000));
    for (auto _ : state) {
        // Outside the timing, the target is emptied again and the content cache cleared, so that
        // the copy starts without cached library content.
        state.PauseTiming();
        ScratchFolder::WriteFile(target, "{\"kind\": \"parts\", \"items\": []}");
        CLibraryContent::ClearCache();
        state.ResumeTiming();
        CPartLibrary* library = CPartLibrary::OpenReadOnly(CString(source));
        CPartToLibrary job;
        job.AddLibraryToLibrary(library, CString(target), RUNTIME_CLASS(CPartLibrary), true);
        // The source is closed only after the job has finished with it.
        library->OnCloseDocument();
        // Set inside the loop because the job, and its log with it, ends with the pass.
        state.counters["written"] = static_cast<double>(job.GetLog().size());
    }
}
BENCHMARK(CopyTenThousandPartsIntoAnEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
