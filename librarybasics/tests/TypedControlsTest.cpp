/*
 * Fills the combo and list boxes for parts, symbols, STEP models and blocks, and compares the
 * texts they show with what the designs, library files or folders hold. Each test builds its
 * source first, then sets the control's filter, and only then calls a fill function, since the
 * filter is applied while filling. Two results are checked side by side: the entries shown, and
 * NumOfItems, which can be larger because it also counts items the filter refused. The folders and
 * enabled states come from stored settings shared by the controls.
 */
#include "ControlFixture.h"
#include "LibraryUseFixture.h"

#include "librarybasics/controls/CBlockComboBox.h"
#include "librarybasics/controls/CPartLibItemCombo.h"
#include "librarybasics/controls/CPartLibItemListBox.h"
#include "librarybasics/controls/CSTEPModelLibItemCombo.h"
#include "librarybasics/controls/CSymLibItemCombo.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"

#include <gtest/gtest.h>

namespace {

using namespace MatchFlags;

class TypedControlsTest : public LibraryUseFixture {
protected:
    // The chunk sizes are static and shared by the controls of each class, so they are set again
    // before every test, after the base fixture has done its own set-up.
    void SetUp() override {
        LibraryUseFixture::SetUp();
        CLibItemCombo::m_TimedChunkSize = 200;
        CLibItemListBox::m_TimedChunkSize = 200;
    }
    static std::vector<std::string> ComboTexts(const CComboBox& combo) { return ComboEntryTexts(combo); }
    // Reads each text through GetText and not from stored strings, so it also serves a list box
    // that keeps no strings of its own.
    static std::vector<std::string> ListTexts(CListBox& box) {
        std::vector<std::string> texts;
        CString text;
        for (int i = 0; i < box.GetCount(); ++i) {
            box.GetText(i, text);
            texts.push_back(text.str());
        }
        return texts;
    }
    // Adds the pin count that the kPinCount filter compares for parts read from a library.
    static Json PartWithPins(const std::string& name, int pins) {
        Json item = Part(name);
        item["pins"] = pins;
        return item;
    }
};

TEST_F(TypedControlsTest, DesignPartsAreSortedForTheComboAndInDesignOrderForTheList) {
    CPcbDesign design;
    // Neither sorted nor of one case, to tell the two controls apart. The combo sorts without
    // regard to case and character by character, so R10 comes before r2; the list box keeps the
    // order of creation.
    for (const char* name : {"U10", "r2", "C1", "R10"}) design.NewPart(name)->SetPinCount(2);
    // With three pins C1 fails the list box's filter for two, but still shows in the combo, which
    // has no filter set.
    design.FindPart("C1")->SetPinCount(3);

    CPartLibItemCombo combo;
    combo.Fill(&design);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"C1", "R10", "r2", "U10"}));
    EXPECT_EQ(combo.NumOfItems(), 4);

    CPartLibItemListBox box;
    box.GetMatch()->m_flags = kPinCount;
    box.GetMatch()->m_numPins = 2;
    box.Fill(&design);
    EXPECT_EQ(ListTexts(box), (std::vector<std::string>{"U10", "r2", "R10"}));
    EXPECT_EQ(box.NumOfItems(), 4) << "the refused part is counted";
}

TEST_F(TypedControlsTest, PartsFromLibrariesThroughTheFilterWithPinCounts) {
    Library("libs/a/ic.plb", "parts", {PartWithPins("U1", 14), PartWithPins("U2", 16), PartWithPins("U3", 14)});
    Library("libs/b/passive.plb", "parts", {PartWithPins("R1", 2)});
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    ASSERT_EQ(list->GetCount(), 2);

    CPartLibItemCombo combo;
    combo.GetMatch()->m_flags = kPinCount;
    combo.GetMatch()->m_numPins = 14;
    // With a list and an empty library name, the libraries of the whole list are read. R1 in the
    // second library fails the filter and is seen only in the count of four.
    combo.Fill(list, "", -1);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"U1 {ic}", "U3 {ic}"}));
    EXPECT_EQ(combo.NumOfItems(), 4);
    // The entry shows just the file's base name in braces, but the full path is kept for it; index
    // 1 is U3.
    EXPECT_EQ(combo.GetLibraryName(1).str(), Path("libs/a/ic.plb"));

    // With LBS_NODATA a list box stores no strings, so the control has to supply each text itself.
    // Both kinds must show the same entries and the same count.
    for (bool virtualMode : {false, true}) {
        SCOPED_TRACE(virtualMode ? "virtual" : "strings");
        CPartLibItemListBox box;
        box.SubclassWindow(virtualMode ? LBS_NODATA : 0);
        // One call sets both the pin count and the use of it; m_flags is not touched here.
        box.SetNumOfPinsFilter(16);
        box.Fill(list, "", false);
        EXPECT_EQ(ListTexts(box), (std::vector<std::string>{"U2 {ic}"}));
        EXPECT_EQ(box.NumOfItems(), 4);
    }
}

TEST_F(TypedControlsTest, AFileThatIsNoLibraryListsNothing) {
    ScratchFolder::WriteFile(Path("libs/a/broken.plb"), "not a library");
    CPartLibItemCombo combo;
    // Without a list, the named file is the one source. Its extension is right but its content is
    // not, which must give an empty control and a count of zero.
    combo.Fill(nullptr, CString(Path("libs/a/broken.plb")), -1);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.NumOfItems(), 0);
}

TEST_F(TypedControlsTest, SymbolTypeFilterCountsOnlyTheAcceptedTypes) {
    Json so14 = Symbol("SO14", 1, 14), so16 = Symbol("SO16", 1, 16), frame = Symbol("FRAME", 1, 14), dip = Symbol("DIP14", 1, 14);
    so14["type"] = 3;
    so16["type"] = 3;
    dip["type"] = 4;
    const std::string path = Library("libs/a/fp.psl", "pcb-symbols", {so14, so16, frame, dip});

    CSymLibItemCombo combo;
    combo.GetMatch()->m_flags = kSymbolType | kPinCount | kAll;
    combo.GetMatch()->m_numPins = 14;
    combo.GetMatch()->m_symbolType = 3;
    // A second accepted type: a symbol passes with type 3 or type 4. The pin count must fit as
    // well, so SO16 is refused despite its type.
    combo.GetMatch()->m_symbolType2 = 4;
    combo.Fill(nullptr, CString(path), -1);
    // Symbols from a library file keep the file's order; sorted, DIP14 would come first.
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"SO14", "DIP14"}));
    // SO14, SO16 and DIP14 are counted. A wrong pin count still counts, a wrong type does not.
    EXPECT_EQ(combo.NumOfItems(), 3) << "FRAME is of another type and is not counted";

    // Without kSymbolType the two type values still set above are ignored, so FRAME is counted
    // too.
    combo.GetMatch()->m_flags = kPinCount;
    combo.Fill(nullptr, CString(path), -1);
    EXPECT_EQ(combo.NumOfItems(), 4);
}

TEST_F(TypedControlsTest, SymbolsOfADesignOrItsDocumentSymbols) {
    CPcbDesign design;
    design.NewSymbol("SO8", 3);
    design.NewSymbol("FRAME", 0)->SetDocSymbol(true);
    CSymLibItemCombo combo;
    combo.Fill(&design);
    EXPECT_EQ(ComboTexts(combo), std::vector<std::string>{"SO8"});
    // Switches from one kind to the other and does not add to it: after the next fill SO8 is gone.
    combo.UseDocSymbols(true);
    combo.Fill(&design);
    EXPECT_EQ(ComboTexts(combo), std::vector<std::string>{"FRAME"});
}

TEST_F(TypedControlsTest, StepModelsOfTheEnabledFoldersEachOnce) {
    const std::string models = Folder("models");
    // Three of the five remain: c.txt has another extension and d.stp is disabled below.
    // Extensions match without regard to case, so C.STEP stays.
    for (const char* file : {"a.stp", "b.step", "C.STEP", "c.txt", "d.stp"}) Touch(std::string("models/") + file);
    const std::string other = Folder("more");
    Touch("more/e.stp");
    StoreFolders("Libraries\\STEPModels", {models, other});
    CLibraryInfo::EnableFile(CString(models + "/d.stp"), false);
    // Disables the whole folder, so e.stp is left out although the file itself is not disabled.
    CLibraryInfo::EnableFolder(CString(other), false, CLibraryInfo::eSTEPModels);

    CSTEPModelLibItemCombo combo;
    combo.ListAllModels("");
    const std::vector<std::string> expected{"a.stp", "b.step", "C.STEP"};
    EXPECT_EQ(ComboTexts(combo), expected);
    // This call does not clear the combo first, so it must recognise the models already shown.
    combo.ListAllModels("");
    EXPECT_EQ(ComboTexts(combo), expected) << "a model shown is not added again";
    combo.ResetContent();
    // The cast gives the null pointer a definite type, so that the overload to call is settled.
    combo.Fill(static_cast<void*>(nullptr), "");
    EXPECT_EQ(ComboTexts(combo), expected);
}

TEST_F(TypedControlsTest, BlocksOfAFolderWithFilterAndPinCount) {
    const std::string blocks = Folder("blocks");
    ScratchFolder::WriteFile(blocks + "/filter.sbk", R"({"block": {"name": "FILTER", "ports": ["IN", "OUT"]}})");
    ScratchFolder::WriteFile(blocks + "/amp.sbk", R"({"block": {"name": "AMP", "ports": ["IN", "OUT", "VCC"]}})");
    ScratchFolder::WriteFile(blocks + "/fuse.sbk", R"({"block": {"name": "FUSE", "ports": ["A", "B"]}})");
    // Holds no block, so it cannot be listed, but it is counted. With fuse.sbk disabled, the three
    // counted files are filter, amp and plain.
    ScratchFolder::WriteFile(blocks + "/plain.sbk", "{}");
    CLibraryInfo::EnableFile(CString(blocks + "/fuse.sbk"), false);

    StoreFolders("Libraries\\BlockFiles", {blocks});
    struct Case {
        const char* name;
        const char* filter;
        int pins;
        std::vector<std::string> inFolder;
        std::vector<std::string> inList;
    };
    // A pin count of -1 means no pin filter. The same files are listed twice, with bare names when
    // a folder is given and with the folder in braces when they come from the block list.
    const Case cases[] = {
        {"all", "", -1, {"amp", "filter"}, {"amp {blocks}", "filter {blocks}"}},
        {"two pins", "", 2, {"filter"}, {"filter {blocks}"}},
        {"by name", "a*", -1, {"amp"}, {"amp {blocks}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBlockComboBox combo;
        combo.SetFilter(c.filter);
        combo.SetNumOfPins(c.pins);
        combo.Fill(nullptr, CString(blocks), -1);
        EXPECT_EQ(ComboTexts(combo), c.inFolder);
        EXPECT_EQ(combo.NumOfItems(), 3) << "refused and unreadable files are counted, disabled ones skipped";

        combo.Fill(CLibraryInfo::GetBlockFileList(), "", -1);
        EXPECT_EQ(ComboTexts(combo), c.inList) << "the files of the block list show their folder";
        if (!c.inList.empty()) {
            CString name;
            // GetLBText returns the name without the folder in braces, unlike the text shown, so
            // callers get the same name from either way of filling.
            combo.GetLBText(0, name);
            EXPECT_EQ(name.str(), c.inFolder[0]);
            EXPECT_EQ(combo.GetLibraryName(0).str(), blocks + "/" + c.inFolder[0] + ".sbk");
        }
    }
}

TEST_F(TypedControlsTest, BlocksOfADesign) {
    CScmDesign design;
    CBlock* filter = design.NewBlock("FILTER");
    filter->Ports() = {"IN", "OUT"};
    design.NewBlock("AMP")->Ports() = {"IN", "OUT", "VCC"};
    CBlockComboBox combo;
    // The pin count of a block is the number of its ports, so AMP with three passes and FILTER
    // with two is refused but counted.
    combo.SetNumOfPins(3);
    combo.Fill(&design);
    EXPECT_EQ(ComboTexts(combo), std::vector<std::string>{"AMP"});
    EXPECT_EQ(combo.NumOfItems(), 2);
}

} // namespace
