/*
 * Checks how the library item combo fills itself: at once or in chunks on timer ticks, with
 * filters, preselection and library names in its texts. Most combo tests put item names into
 * m_libraries in memory, while LibraryScanTest makes real files so that a library list can find
 * them. Ticks happen only when a test calls Tick or RunUntilIdle, so the state between two chunks
 * can be examined. Chunk size, macro replay, timers and the progress window are shared by the
 * whole program, so tests that change them have to mind what they leave behind.
 */
#include "ControlFixture.h"

#include "librarybasics/controls/LibraryScan.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/stannard/CProgressDialog.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CFilePath.h"

#include <gtest/gtest.h>

namespace {

class LibItemComboTest : public ControlFixture {
protected:
    // One library of count items, filled into the combo.
    void FillOne(FakeCombo& combo, int count, bool background) {
        m_libraries.items["/lib/one.plb"] = Names(count);
        // The mode is set before Fill, because Fill decides there and then how many items to add.
        combo.SetBackgroundFill(background);
        combo.Fill(nullptr, "/lib/one.plb", -1);
    }
};

TEST_F(LibItemComboTest, WithoutBackgroundFillEveryMatchedItemIsThereAtOnce) {
    FakeCombo combo(m_libraries);
    Attach(combo);
    FillOne(combo, 450, false);
    EXPECT_EQ(combo.GetCount(), 450);
    EXPECT_EQ(combo.NumOfItems(), 450);
    EXPECT_EQ(combo.NumOfMatchedItems(), 450);
    // With all items added, no timer may be left running for the combo.
    EXPECT_FALSE(CManualTimerService::Default().IsRunning(combo, 1));
}

TEST_F(LibItemComboTest, BackgroundFillAddsChunksOnTicksThenSelectsTheFirstItem) {
    FakeCombo combo(m_libraries);
    Attach(combo);
    FillOne(combo, 450, true);
    // The first portion is one short of the chunk of 200. The ticks then add 200 and the last 51:
    // 199, 399, 450. The matched count is complete from the start.
    EXPECT_EQ(combo.GetCount(), 199);
    EXPECT_EQ(combo.NumOfMatchedItems(), 450);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 0);
    Tick();
    EXPECT_EQ(combo.GetCount(), 399);
    // Nothing is selected and the parent hears nothing until the last chunk is in, so it gets a
    // single CBN_SELENDOK.
    EXPECT_EQ(combo.GetCurSel(), -1);
    Tick();
    EXPECT_EQ(combo.GetCount(), 450);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.GetTopIndex(), 0);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    EXPECT_EQ(m_parent.notifications[0].first, 1001);
    EXPECT_FALSE(CManualTimerService::Default().IsRunning(combo, 1));
}

TEST_F(LibItemComboTest, PreselectionWhilePendingShowsInTheEditFieldAndSelectsAtTheLastTick) {
    struct Case {
        const char* name;
        const char* preselect;
        int selected;
    };
    // Item00420 has index 420, beyond the 399 items present after the first tick, so only the
    // second can select it. A name that never turns up falls back to the first item.
    const Case cases[] = {
        {"arrives late", "Item00420", 420},
        {"never arrives", "Missing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is shared by the cases, so its record is cleared to make the count of one
        // hold for each.
        m_parent.notifications.clear();
        FakeCombo combo(m_libraries);
        Attach(combo);
        FillOne(combo, 450, true);
        combo.SetPreselectItem(c.preselect);
        EXPECT_EQ(combo.GetWindowTextValue().str(), c.preselect);
        Tick();
        EXPECT_EQ(combo.GetWindowTextValue().str(), c.preselect) << "kept in the edit field between ticks";
        Tick();
        EXPECT_EQ(combo.GetCurSel(), c.selected);
        EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    }
}

TEST_F(LibItemComboTest, PreselectionOfAFullWindowSelectsAtOnce) {
    FakeCombo combo(m_libraries);
    Attach(combo);
    // Fifty items fit into the first portion of 199, so nothing is pending and the preselection
    // takes effect without a tick. The stored name is then empty, as it has been used.
    FillOne(combo, 50, true);
    combo.SetPreselectItem("Item00042");
    EXPECT_EQ(combo.GetCurSel(), 42);
    EXPECT_EQ(combo.GetTopIndex(), 42);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    EXPECT_TRUE(combo.GetPreselectName().IsEmpty());
}

TEST_F(LibItemComboTest, ChunkSizeSettingAndItsEdges) {
    struct Case {
        const char* name;
        int setting; // stored in the settings; 999 none
        int chunk;
        int afterFill;
    };
    // A positive chunk size n shows n - 1 items after Fill: 200 gives 199 and 50 gives 49. Zero
    // and negative settings both become 0, which means all 300 at once.
    const Case cases[] = {
        {"missing gives 200", 999, 200, 199},
        {"stored 50", 50, 50, 49},
        {"zero adds everything", 0, 0, 300},
        {"negative adds everything", -5, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppRegistry registry("LibraryList");
        // Removes what an earlier case stored, so that the missing case really finds no value.
        registry.DeleteValue("TimedChunkSize");
        if (c.setting != 999) registry.SetValue("TimedChunkSize", c.setting);
        // The size is static and kept between combos; -1 makes the next constructor read the
        // setting again, so this must come before the combo is made.
        CLibItemCombo::m_TimedChunkSize = -1;
        FakeCombo combo(m_libraries);
        EXPECT_EQ(CLibItemCombo::m_TimedChunkSize, c.chunk);
        FillOne(combo, 300, true);
        EXPECT_EQ(combo.GetCount(), c.afterFill);
        // Whatever the chunk size, running the timers to the end must give the full list.
        CManualTimerService::Default().RunUntilIdle();
        EXPECT_EQ(combo.GetCount(), 300);
    }
}

TEST_F(LibItemComboTest, MacroReplayFillsAtOnce) {
    CMacroStore macro;
    // A replay macro overrides the background fill asked for in FillOne. The pointer refers to a
    // local object, so it is cleared right after the fill.
    CMacroStore::m_theReplayMacro = &macro;
    FakeCombo combo(m_libraries);
    FillOne(combo, 450, true);
    CMacroStore::m_theReplayMacro = nullptr;
    EXPECT_EQ(combo.GetCount(), 450);
}

TEST_F(LibItemComboTest, FilterCountsEveryItemAndListsTheMatches) {
    // R* matches without regard to case, so R1, R2 and r10 are listed, while C1 adds only to the
    // count of items: 4 against 3.
    m_libraries.items["/lib/one.plb"] = {"R1", "R2", "C1", "r10"};
    FakeCombo combo(m_libraries);
    combo.SetFilter("R*");
    combo.Fill(nullptr, "/lib/one.plb", 8);
    EXPECT_EQ(combo.NumOfItems(), 4);
    EXPECT_EQ(combo.NumOfMatchedItems(), 3);
    EXPECT_EQ(combo.GetCount(), 3);
}

TEST_F(LibItemComboTest, LibraryNamesInTextsFindAndLibraryOfAnItem) {
    FakeCombo combo(m_libraries);
    // Set before the names are added, so that their texts carry the library in braces.
    combo.SetShowLibName(true);
    combo.AddNameToList("R10", "/libs/passive.plb");
    combo.AddNameToList("R1", "/libs/passive.plb");
    combo.AddNameToList("BARE", "");
    combo.AddNameToList("U1", "/libs/ic.plb");
    CString text;
    // The qualified call bypasses the combo's own GetLBText and reads the stored text; the plain
    // call further down gives the name without its library.
    combo.CComboBox::GetLBText(0, text);
    EXPECT_EQ(text.str(), "R10 {passive}");
    combo.CComboBox::GetLBText(2, text);
    EXPECT_EQ(text.str(), "BARE") << "an item without library shows its name alone";
    combo.GetLBText(0, text);
    EXPECT_EQ(text.str(), "R10");

    // Find compares the whole name without regard to case. R10 comes first in the list, so a
    // search by prefix would wrongly give 0 for R1 and would find something for R.
    EXPECT_EQ(combo.Find("R1"), 1) << "R1 is not R10";
    EXPECT_EQ(combo.Find("r10"), 0);
    EXPECT_EQ(combo.Find("R"), -1);
    EXPECT_EQ(combo.Find("U1", "/other/ic.plb"), 3) << "by file name of the library";
    EXPECT_EQ(combo.GetLibraryName(3).str(), "/libs/ic.plb");
    EXPECT_EQ(combo.GetLibraryName(1).str(), "/libs/passive.plb");
    EXPECT_EQ(combo.GetLibraryName(2).str(), "");
    EXPECT_EQ(combo.GetLibraryName(17).str(), "") << "no item";
}

TEST_F(LibItemComboTest, LibraryNameExpandsVariables) {
    ScopedVariable variable("CADDLE_LIBS", "/data/libs");
    FakeCombo combo(m_libraries);
    // The name is added with the variable in it, and GetLibraryName returns the path with the
    // variable replaced.
    combo.AddNameToList("R1", "%CADDLE_LIBS%/passive.plb");
    EXPECT_EQ(combo.GetLibraryName(0).str(), "/data/libs/passive.plb");
}

TEST_F(LibItemComboTest, FillFromAnotherFillStartsEmpty) {
    FakeCombo combo(m_libraries);
    FillOne(combo, 450, true);
    // The second fill comes while 251 items of the first are still waiting (450 - 199); they must
    // be dropped along with the 199 already shown.
    FillOne(combo, 20, true);
    EXPECT_EQ(combo.GetCount(), 20);
    EXPECT_EQ(combo.NumOfItems(), 20);
    CManualTimerService::Default().RunUntilIdle();
    EXPECT_EQ(combo.GetCount(), 20) << "nothing of the first fill comes later";
}

// Library lists of files on disk for the scan.
class LibraryScanTest : public ControlFixture {
protected:
    // Makes the given number of library files and a list that has found them. Each file holds one
    // item named after it, so lib000.plb holds Xlib000. The returned reference is to m_list, which
    // another call sets up anew.
    CLibraryList& ListOf(int files) {
        const std::string folder = Folder("scan" + std::to_string(files));
        for (int i = 0; i < files; ++i) Touch("scan" + std::to_string(files) + "/" + CString::Formatted("lib%03d.plb", i).str());
        m_list.Init(RUNTIME_CLASS(CPartLibrary), "Libraries\\Directories", "");
        m_list.InsertDir(CString(folder), -1);
        m_list.SetExtension(".plb");
        // Refresh collects the files, so folder and extension are set before it.
        m_list.Refresh();
        for (const CString& file : m_list.GetFiles()) m_libraries.items[file.str()] = {"X" + CFilePath(file).GetFileName().str()};
        return m_list;
    }
    CLibraryList m_list;
};

// A progress window that keeps only its titles and never reports a cancel, so a scan runs to its
// end. It holds a reference, so the vector must outlive it.
class TitleRecorder : public CProgressWindow {
public:
    explicit TitleRecorder(std::vector<std::string>& titles) : m_titles(titles) {}
    void Show(int) override {}
    void Hide() override {}
    void SetTitle(const CString& title) override { m_titles.push_back(title.str()); }
    void SetRange(int, int, int) override {}
    void SetPos(int, int) override {}
    void SetMessage(int, const CString&) override {}
    bool PollCancel() override { return false; }

private:
    std::vector<std::string>& m_titles;
};

TEST_F(LibraryScanTest, LongListsRunUnderTheProgressWindowUnlessScanningIsOff) {
    std::vector<std::string> titles;
    // The factory is global and captures the local titles, so the previous one is put back before
    // the test returns.
    auto previous = CProgressDialog::SetWindowFactory(
        [&titles](CProgressDialog&) { return std::make_unique<TitleRecorder>(titles); });
    CLibraryList& list = ListOf(600);
    {
        FakeCombo combo(m_libraries);
        combo.Fill(&list, "", -1);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back(), "Scanning Libraries...");
        EXPECT_EQ(combo.NumOfItems(), 600);
        CString text;
        combo.CComboBox::GetLBText(0, text);
        EXPECT_EQ(text.str(), "Xlib000 {lib000}") << "many files show their library";
    }
    titles.clear();
    {
        FakeCombo combo(m_libraries);
        // Must come before Fill. The same 600 items are then listed with no progress window made.
        combo.SetNoScanning();
        combo.Fill(&list, "", -1);
        EXPECT_TRUE(titles.empty());
        EXPECT_EQ(combo.NumOfItems(), 600);
    }
    CProgressDialog::SetWindowFactory(previous);
}

TEST_F(LibraryScanTest, OneFileListShowsNoLibraryNamesUnlessForced) {
    CLibraryList& list = ListOf(1);
    FakeCombo combo(m_libraries);
    combo.Fill(&list, "", -1);
    CString text;
    combo.CComboBox::GetLBText(0, text);
    EXPECT_EQ(text.str(), "Xlib000");

    FakeListBox box(m_libraries);
    // The last argument forces library names, so even a list of one file shows them.
    box.Fill(&list, "", true);
    box.GetText(0, text);
    EXPECT_EQ(text.str(), "Xlib000 {lib000}");
}

TEST_F(LibraryScanTest, DisabledFilesAreSkippedAndAGivenLibraryIsListedAlone) {
    CLibraryList& list = ListOf(3);
    const CString second = list.GetFiles()[1];
    // Disabling the second of three files leaves two items, and Xlib001 can't be found.
    CLibraryInfo::EnableFile(second, false);
    FakeCombo combo(m_libraries);
    combo.Fill(&list, "", -1);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.Find("Xlib001"), -1);

    // Forgets the libraries read by the first fill, so the record shows only what the second one
    // reads. That fill names the disabled library itself and still gets it.
    m_libraries.listed.clear();
    combo.Fill(&list, second, -1);
    EXPECT_EQ(m_libraries.listed, std::vector<std::string>{second.str()}) << "a given library skips the enabled test";
    EXPECT_EQ(list.m_bCheckExists, 1);
}

} // namespace
