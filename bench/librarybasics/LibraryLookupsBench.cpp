// Library lookups: a part name that no library holds, over 50 part
// libraries of 2,000 parts, and a symbol found through the list's name index.

#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// libraries files of items items each, in one folder that the settings list.
struct Libraries {
    // Item names carry both numbers, from L0_ITEM0 to L49_ITEM1999 for 50 libraries of 2,000
    // items, so no name occurs twice among the 100,000.
    Libraries(const char* kind, const char* extension, int libraries, int items) {
        for (int l = 0; l < libraries; ++l) {
            std::string text = std::string("{\"kind\": \"") + kind + "\", \"items\": [";
            for (int i = 0; i < items; ++i) {
                if (i > 0) text += ",\n";
                text += "{\"name\": \"L" + std::to_string(l) + "_ITEM" + std::to_string(i) +
                        "\", \"version\": 1, \"attributes\": {\"Note\": \"a fairly ordinary library item\"}}";
            }
            text += "]}";
            ScratchFolder::WriteFile(m_folder / ("lib" + std::to_string(l) + extension), text);
        }
        // One directory entry is enough, because all the library files lie directly in the scratch
        // folder.
        ScratchFolder::WriteFile(m_folder / "settings.ini",
                                 "[Libraries\\Directories]\nCount=1\nDir0=" + m_folder.Path().string() + "\n");
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
        // Both document types are registered whatever kind was written, so the same struct serves
        // the part and the symbol benchmark.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPartLibrary), "\n\n\nParts\n.plb");
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbSymbolLibrary), "\n\n\nFootprints\n.psl");
    }
    ScratchFolder m_folder;
};

void GetPartOfAnUnknownNameOver50Libraries(benchmark::State& state) {
    Libraries libraries("parts", ".plb", 50, 2000);
    CScmDesign design;
    GetPart(&design, "WARM_UP", nullptr); // the first walk reads the files
    // Every generated name begins with L and a library number, so this one cannot match an item.
    for (auto _ : state) benchmark::DoNotOptimize(GetPart(&design, "NO_SUCH_PART", nullptr));
}
BENCHMARK(GetPartOfAnUnknownNameOver50Libraries)->Unit(benchmark::kMillisecond);

void FindSymbolThroughTheNameIndex(benchmark::State& state) {
    Libraries libraries("pcb-symbols", ".psl", 50, 2000);
    // A static switch, set before the list is fetched. It is not reset afterwards and so holds for
    // the rest of the process.
    CLibraryList::m_IsSpeedupEnabled = 1;
    // The same list serves the warm-up call and the loop. Fetching it again in each pass would add
    // that cost to the lookup.
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    CString file;
    FindSymbol("WARM_UP", list, file); // builds the index
    // This is the last item of the last library the constructor wrote: both counts start at zero,
    // so 50 libraries end at L49 and 2,000 items at ITEM1999.
    for (auto _ : state) benchmark::DoNotOptimize(FindSymbol("L49_ITEM1999", list, file));
    // The file name is filled in by FindSymbol; a non-empty one after the last pass counts as
    // found.
    state.counters["found"] = file.IsEmpty() ? 0 : 1;
}
BENCHMARK(FindSymbolThroughTheNameIndex)->Unit(benchmark::kMicrosecond);

} // namespace
