// Library lists over large folder trees: every call re-reads the settings
// and rescans the folders.

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A tree of folders with files spread over them; every step-th file
// disabled. The settings file is written at once.
struct Tree {
    // File i goes to folder i % folders. With 12,500 files in 137 folders, folders 0 to 32 hold 92
    // files each and the others 91.
    Tree(const std::string& section, const std::string& extension, int folders, int files, int disabledEvery) {
        std::string settings;
        std::string list = "Count=" + std::to_string(folders) + "\n";
        std::string disabled;
        for (int f = 0; f < folders; ++f) {
            std::string folder = m_folder / ("lib" + std::to_string(f));
            list += "Dir" + std::to_string(f) + "=" + folder + "\n";
            for (int i = f; i < files; i += folders) {
                std::string path = folder + "/Item" + std::to_string(i) + extension;
                ScratchFolder::WriteFile(path, "");
                // Testing for zero first switches the disabling off and also avoids a division by
                // zero in the remainder. A step of 100 over 12,500 files disables 125, beginning
                // with file 0.
                if (disabledEvery > 0 && i % disabledEvery == 0) disabled += path + "=1\n";
            }
        }
        // Written after the loops, when both sections are complete. The store path is set only
        // once the file exists.
        ScratchFolder::WriteFile(m_folder / "settings.ini",
                                 "[" + section + "]\n" + list + "[DisabledFiles]\n" + disabled);
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
    }
    // Belongs to the tree, so a benchmark must keep its Tree object alive for as long as it asks
    // for lists.
    ScratchFolder m_folder;
};

void LibraryListOf137Folders(benchmark::State& state) {
    Tree tree("Libraries\\Directories", ".psl", 137, 12500, 100);
    CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbSymbolLibrary), "\n\n\nFootprints\n.psl");
    int count = 0;
    for (auto _ : state) {
        // The list is fetched anew in each pass, since that call is what is measured; building the
        // tree stays outside the loop.
        CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
        count = list->GetCount();
        benchmark::DoNotOptimize(list);
    }
    state.counters["files"] = count;
}
BENCHMARK(LibraryListOf137Folders)->Unit(benchmark::kMillisecond);

void STEPModelListOf90Folders(benchmark::State& state) {
    // With 6,200 files in 90 folders, folders 0 to 79 hold 69 files and the others 68. The final
    // zero leaves the disabled section empty.
    Tree tree("Libraries\\STEPModels", ".step", 90, 6200, 0);
    int count = 0;
    for (auto _ : state) {
        CLibraryList* list = CLibraryInfo::GetSTEPModelList();
        count = list->GetCount();
        benchmark::DoNotOptimize(list);
    }
    state.counters["files"] = count;
}
BENCHMARK(STEPModelListOf90Folders)->Unit(benchmark::kMillisecond);

} // namespace
