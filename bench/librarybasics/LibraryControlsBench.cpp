// The library item controls on large libraries: a virtual list box filled
// with 100,000 matched items (budget 100 ms) and a part combo with
// background fill showing its first chunk of a 10,000-item library (budget
// 20 ms).

#include "librarybasics/controls/CLibItemListBox.h"
#include "librarybasics/controls/CPartLibItemCombo.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A list whose one library holds the given names.
class NamesList : public CLibItemListBox {
public:
    explicit NamesList(const std::vector<CString>& names) : m_names(names) {}

protected:
    // The names come from memory, so this override itself reads no library file. The last argument
    // carries the same 14 that the benchmark sets as its pin filter.
    void ListItemsInLibrary(const CString& library) override {
        for (const CString& name : m_names) AddName(name, library, "14");
    }

private:
    // A reference, not a copy: the vector must outlive the list. The benchmark declares it ahead
    // of the loop, so it does.
    const std::vector<CString>& m_names;
};

void VirtualListBoxOf100000Items(benchmark::State& state) {
    std::vector<CString> names;
    // Six padded digits give names of equal length, from PART000000 to PART099999, whose
    // alphabetical order is also their numerical order.
    for (int i = 0; i < 100000; ++i) names.push_back(CString::Formatted("PART%06d", i));
    CLibItemListBox::m_TimedChunkSize = 200;
    int matched = 0;
    for (auto _ : state) {
        NamesList list(names);
        list.SubclassWindow(LBS_NODATA);
        list.SetNumOfPinsFilter(14);
        list.Fill(nullptr, "/libs/big.plb", true);
        // Read before the window is destroyed; the counter reports the value of the last pass.
        matched = list.NumOfMatchedItems();
        list.DestroyWindow();
    }
    state.counters["matched"] = matched;
}
BENCHMARK(VirtualListBoxOf100000Items)->Unit(benchmark::kMillisecond);

void PartComboFirstChunkOf10000ItemLibrary(benchmark::State& state) {
    ScratchFolder folder;
    CRegistry::SetStorePath(CString(folder / "settings.ini"));
    CTypedDocTemplate::Add(RUNTIME_CLASS(CPartLibrary), "\n\n\nParts\n.plb");
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Pin counts run from 8 to 39 and then repeat: item 33 gets 9 pins.
    for (int i = 0; i < 10000; ++i) items.push_back({{"name", "PART" + std::to_string(i)}, {"version", 1}, {"pins", 8 + i % 32}});
    const std::string path = folder / "big.plb";
    ScratchFolder::WriteFile(path, nlohmann::ordered_json{{"kind", "parts"}, {"items", items}}.dump());
    CLibItemCombo::m_TimedChunkSize = 200;
    int shown = 0;
    for (auto _ : state) {
        CPartLibItemCombo combo;
        combo.SetBackgroundFill(true);
        combo.Fill(nullptr, CString(path), -1);
        // Taken as soon as Fill returns, so it counts what the combo holds at that moment.
        shown = combo.GetCount();
        combo.DestroyWindow();
    }
    state.counters["shown"] = shown;
    // The registration is static and would otherwise stay in place for benchmarks that run later
    // in the same process.
    CTypedDocTemplate::RemoveAll();
}
BENCHMARK(PartComboFirstChunkOf10000ItemLibrary)->Unit(benchmark::kMillisecond);

} // namespace
