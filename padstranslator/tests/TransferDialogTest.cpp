// The transfer dialog: its choices without a window, and the dialog with
// its controls played headless.

#include "padstranslator/dialog/CTransferDialog.h"
#include "padstranslator/export/CFileSearch.h"
#include "padstranslator/tests/TransferPickers.h"

#include "platform/mfc/CButton.h"

#include <gtest/gtest.h>

namespace {

// Choices of a freshly opened dialog with the item type set.
CTransferChoices OpenChoices(int itemType) {
    CTransferChoices choices;
    // The type goes in before Open, since the tests read the labels straight after Open without
    // another call.
    choices.itemType = itemType;
    choices.Open();
    return choices;
}

// Types 0 to 2 share the library label, 3 and 4 the design label, 5 and 7 the project label. The
// target label is the same for all of the types listed.
TEST(TransferChoices, OpenShowsNoFilesAndTheLabelsOfTheType) {
    const struct {
        int type;
        const char* sourceLabel;
    } cases[] = {{0, "Source Library Files"},  {1, "Source Library Files"}, {2, "Source Library Files"},
                 {3, "Source Design Files"},   {4, "Source Design Files"},  {5, "Source Project Files"},
                 {7, "Source Project Files"}};
    for (const auto& c : cases) {
        const CTransferChoices choices = OpenChoices(c.type);
        EXPECT_EQ(choices.sourceText.str(), "No Files Selected") << c.type;
        EXPECT_EQ(choices.targetText.str(), "No Files Selected") << c.type;
        EXPECT_EQ(choices.sourceLabel.str(), c.sourceLabel) << c.type;
        EXPECT_EQ(choices.targetLabel.str(), "Target Ascii Files") << c.type;
        // With no source picked there is nothing to transfer, so the choices cannot be accepted
        // yet.
        EXPECT_FALSE(choices.CanAccept());
    }
}

// The target keeps the source's folder and separator, and the type decides the extension:
// "C:\libs\demo.cml" of type 0 becomes "C:\libs\demo.p". With several sources the name turns into
// a star, giving "C:\libs\*.p", and type 5 gives "*.*" even for one source. Type 9 has no
// extension of its own, so the name ends in its bare dot, "job.".
TEST(TransferChoices, SetTargetNamesAFileOrAFolderByTypeAndCount) {
    const struct {
        const char* name;
        int type;
        const char* path;
        bool several;
        const char* target;
    } cases[] = {
        {"library", 0, "C:\\libs\\demo.cml", false, "C:\\libs\\demo.p"},
        {"decals", 1, "C:\\libs\\demo.psl", false, "C:\\libs\\demo.d"},
        {"cae decals", 2, "C:\\libs\\demo.ssl", false, "C:\\libs\\demo.c"},
        {"board", 3, "/home/u/board.pcb", false, "/home/u/board.asc"},
        {"sheet", 4, "C:\\s\\top.sch", false, "C:\\s\\top.txt"},
        {"several", 0, "C:\\libs\\demo.cml", true, "C:\\libs\\*.p"},
        {"project", 5, "C:\\p\\job.prj", false, "C:\\p\\*.*"},
        {"unknown type", 9, "C:\\p\\job.prj", false, "C:\\p\\job."},
        {"no folder", 3, "board.pcb", false, "board.asc"},
    };
    for (const auto& c : cases) {
        CTransferChoices choices = OpenChoices(c.type);
        choices.SetTarget(c.path, c.several);
        EXPECT_EQ(choices.targetText.str(), c.target) << c.name;
        // The base holds the same value as the shown text after SetTarget, so both are compared
        // with one expected path.
        EXPECT_EQ(choices.targetBase.str(), c.target) << c.name;
        EXPECT_EQ(choices.several, c.several) << c.name;
    }
}

TEST(TransferChoices, OneSourceGoesBesideItselfWithTheAsciiExtension) {
    // The pickers hook the file dialog and folder chooser while this object lives, so it has to
    // exist before the first Browse call.
    ScriptedPickers pickers;
    pickers.files = {"C:\\libs\\demo.cml"};
    CTransferChoices choices = OpenChoices(0);
    EXPECT_TRUE(choices.BrowseSource());
    EXPECT_EQ(choices.sourceText.str(), "C:\\libs\\demo.cml");
    EXPECT_EQ(choices.targetText.str(), "C:\\libs\\demo.p");
    EXPECT_TRUE(choices.CanAccept());
    EXPECT_TRUE(pickers.lastOpen);
    // The flags are compared as a whole, so a flag added or dropped in the source dialog fails
    // here. The overwrite prompt is part of the set even though this is an open dialog.
    EXPECT_EQ(pickers.lastFlags, OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT);
    EXPECT_EQ(pickers.lastFilter, "Component Library (*.cml)|*.cml|All Files (*.*)|*.*||");
}

TEST(TransferChoices, TwoSourcesAskForAFolder) {
    ScriptedPickers pickers;
    pickers.files = {"C:\\libs\\a.cml", "C:\\libs\\b.cml"};
    CTransferChoices choices = OpenChoices(0);
    // Fatal on failure, because the target checks below mean nothing without the two sources.
    ASSERT_TRUE(choices.BrowseSource());
    EXPECT_EQ(choices.sourceText.str(), "Multiple Libraries Selected");
    EXPECT_EQ(choices.targetText.str(), "C:\\libs\\*.p");
    EXPECT_TRUE(choices.several);
    // The target Browse asks for a folder, starting at the sources'.
    pickers.folder = "D:\\out";
    EXPECT_TRUE(choices.BrowseTarget());
    EXPECT_EQ(pickers.folderChoosers, 1);
    // Still the one dialog from BrowseSource, which shows that the target Browse went to the
    // folder chooser instead of a file dialog.
    EXPECT_EQ(pickers.fileDialogs, 1);
    // The start folder is cut from the current target "C:\libs\*.p", up to and including its last
    // separator.
    EXPECT_EQ(pickers.lastStart, "C:\\libs\\");
    EXPECT_EQ(choices.targetText.str(), "D:\\out\\*.p");
    EXPECT_TRUE(choices.targetChosen);
    // A folder of this system keeps its separator.
    pickers.folder = "/tmp/out";
    EXPECT_TRUE(choices.BrowseTarget());
    // The second Browse starts from the folder the first one chose, no longer from the folder of
    // the sources.
    EXPECT_EQ(pickers.lastStart, "D:\\out\\");
    EXPECT_EQ(choices.targetText.str(), "/tmp/out/*.p");
}

// A project target is a folder even when one source is picked, unlike the other types tested,
// where a single source leads to a file name.
TEST(TransferChoices, ProjectsAlwaysAskForAFolderAndEndInStarDotStar) {
    ScriptedPickers pickers;
    pickers.files = {"C:\\p\\job.prj"};
    CTransferChoices choices = OpenChoices(5);
    ASSERT_TRUE(choices.BrowseSource());
    EXPECT_EQ(choices.targetText.str(), "C:\\p\\*.*");
    // This folder already ends in a separator, and the result must not double it: "D:\out\" gives
    // "D:\out\*.*".
    pickers.folder = "D:\\out\\";
    EXPECT_TRUE(choices.BrowseTarget());
    EXPECT_EQ(pickers.folderChoosers, 1);
    EXPECT_EQ(choices.targetText.str(), "D:\\out\\*.*");
    // The folder chooser does not touch lastFilter, so this is still the filter of the source
    // dialog.
    EXPECT_EQ(pickers.lastFilter, "Projects (*.prj)|*.prj|All Files (*.*)|*.*||");
}

// Here the target is chosen before any source. From then on a new source changes the name but not
// the folder: "D:\out\x.asc" followed by "C:\b\board.pcb" gives "D:\out\board.asc".
TEST(TransferChoices, AChosenTargetFolderTakesTheNextSourcesName) {
    ScriptedPickers pickers;
    CTransferChoices choices = OpenChoices(3);
    pickers.files = {"D:\\out\\x.asc"};
    ASSERT_TRUE(choices.BrowseTarget());
    // With type 3 and no list of several sources, the target Browse uses a save dialog, whose
    // flags hold only the overwrite prompt.
    EXPECT_FALSE(pickers.lastOpen);
    EXPECT_EQ(pickers.lastFlags, OFN_OVERWRITEPROMPT);
    EXPECT_EQ(pickers.lastFilter, "Pcb Design Ascii (*.asc)|*.asc|All Files (*.*)|*.*||");
    EXPECT_EQ(choices.targetText.str(), "D:\\out\\x.asc");
    pickers.files = {"C:\\b\\board.pcb"};
    ASSERT_TRUE(choices.BrowseSource());
    EXPECT_EQ(choices.targetText.str(), "D:\\out\\board.asc");
    // Several sources then go into the chosen folder.
    pickers.files = {"C:\\b\\one.pcb", "C:\\b\\two.pcb"};
    ASSERT_TRUE(choices.BrowseSource());
    EXPECT_EQ(choices.targetText.str(), "D:\\out\\*.asc");
}

TEST(TransferChoices, CancellingAPickerKeepsEveryChoice) {
    ScriptedPickers pickers;
    pickers.files = {"C:\\b\\board.pcb"};
    CTransferChoices choices = OpenChoices(3);
    ASSERT_TRUE(choices.BrowseSource());
    // A copy taken before the cancelled pickers, to compare with afterwards.
    const CTransferChoices before = choices;
    // An empty list and an empty folder make the scripted pickers answer as if cancelled. Clearing
    // both covers whichever of them Browse opens.
    pickers.files.clear();
    pickers.folder.clear();
    EXPECT_FALSE(choices.BrowseSource());
    EXPECT_FALSE(choices.BrowseTarget());
    EXPECT_EQ(choices.sources, before.sources);
    EXPECT_EQ(choices.sourceText.str(), before.sourceText.str());
    EXPECT_EQ(choices.targetText.str(), before.targetText.str());
    // A cancelled target Browse must not count as a choice, or the next source would be sent to a
    // folder that the user never picked.
    EXPECT_FALSE(choices.targetChosen);
}

// Only the folder of the target is used, so its own name, "lib" or a star, is dropped. The source
// gives the name up to its last dot: "top.sheet.sch" becomes "top.sheet.txt". A target without a
// folder, "*.d", gives the bare name "x.d".
TEST(TransferChoices, EachBatchJobTakesTheTargetFolderAndTheSourcesName) {
    const struct {
        const char* target;
        const char* source;
        int type;
        const char* job;
    } cases[] = {
        {"D:\\out\\lib.asc", "C:\\a\\b\\board.pcb", 3, "D:\\out\\board.asc"},
        {"D:\\out\\*.p", "C:\\libs\\demo.cml", 0, "D:\\out\\demo.p"},
        {"/tmp/out/*.txt", "/home/u/top.sheet.sch", 4, "/tmp/out/top.sheet.txt"},
        {"*.d", "C:\\x.psl", 1, "x.d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTransferChoices::BatchTarget(c.target, c.source, c.type).str(), c.job) << c.source;
}

TEST(FileSearch, TheFilterListsTheCurrentEntryThenMatchingOnesThenAllFiles) {
    CFileSearch search;
    // The current entry is listed although its flags are 0 and no mask is set yet.
    search.AddFilter(0, 0, "Pcb Design (*.pcb)", "pcb", "");
    EXPECT_EQ(search.MakeFilterText(0).str(), "Pcb Design (*.pcb)|*.pcb|All Files (*.*)|*.*||");
    // The extension is given with its dot here and without it in the other entries. Both forms
    // must end up as "*.sch" or the like, with a single dot.
    search.AddFilter(2, 1, "Scm Design (*.sch)", ".sch", "");
    search.AddFilter(3, 1, "Other (*.oth)", "oth", "");
    search.AddFilter(2, 0, "Masked out (*.mo)", "mo", "");
    // Entries beyond the current one need a flag of the mask and the key.
    EXPECT_EQ(search.MakeFilterText(0).str(), "Pcb Design (*.pcb)|*.pcb|All Files (*.*)|*.*||");
    // With mask 1 the entries flagged 1 join the list for 0, while the one flagged 0 stays out.
    search.SetFlagsMask(1);
    EXPECT_EQ(search.MakeFilterText(0).str(),
              "Pcb Design (*.pcb)|*.pcb|Scm Design (*.sch)|*.sch|Other (*.oth)|*.oth|All Files (*.*)|*.*||");
    // Asked for 2, the list starts at the Scm entry. The entry added under 3 is left out despite
    // its matching flag, and the second one under 2 is kept out by its flags of 0.
    EXPECT_EQ(search.MakeFilterText(2).str(), "Scm Design (*.sch)|*.sch|All Files (*.*)|*.*||");
    // A search without entries still offers all files, so the filter text is not empty.
    CFileSearch empty;
    EXPECT_EQ(empty.MakeFilterText(0).str(), "All Files (*.*)|*.*||");
}

TEST(FileSearch, ASaveDialogOffersTheExtensionAndInitialName) {
    CFileSearch search;
    search.AddFilter(0, 0, "Pcb Design Ascii (*.asc)", "asc", "");
    auto save = search.MakeDialog(0, false, "board", false);
    EXPECT_FALSE(save->IsOpenDialog());
    EXPECT_EQ(save->GetDefaultExt().str(), "asc");
    EXPECT_EQ(save->GetInitialName().str(), "board");
    EXPECT_EQ(save->GetFlags(), OFN_OVERWRITEPROMPT);
    // The same name is passed as for the save dialog, but an open dialog takes neither it nor a
    // default extension.
    auto open = search.MakeDialog(0, true, "board", true);
    EXPECT_EQ(open->GetDefaultExt().str(), "");
    EXPECT_EQ(open->GetInitialName().str(), "");
    EXPECT_EQ(open->GetFlags(), 4098u | 512u);
}

TEST(FileSearch, ASelectionOfAnySizeIsTakenWhole) {
    // Far beyond the 4,096 characters an older picker's buffer held.
    ScriptedPickers pickers;
    // Each path is 55 characters long, as the number is padded to three digits, so the selection
    // holds 22,000 characters of paths.
    for (int i = 0; i < 400; ++i)
        pickers.files.push_back(CString::Formatted("/a/rather/long/folder/name/for/the/test/library_%03d.cml", i));
    CMultipleFileSearch search;
    ASSERT_TRUE(search.SelectFiles(0, true, ""));
    ASSERT_EQ(search.Paths().size(), 400u);
    CString path;
    POSITION position = nullptr;
    int walked = 0;
    // The loop ends on an empty path, not on a null position, so the last path is counted whatever
    // the position holds by then.
    for (search.FirstPath(path, position); !path.IsEmpty(); search.NextPath(path, position)) ++walked;
    EXPECT_EQ(walked, 400);
    EXPECT_EQ(position, nullptr);
}

// The dialog headless: controls clicked as the user would.
class TransferDialogTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a dialog that did not open.
    void SetUp() override { ASSERT_TRUE(m_dialog.Open()); }
    void TearDown() override { m_dialog.Close(); }
    void Click(int id) {
        // The cast gives null both for an id without a control and for a control that is not a
        // button. The fatal check below then leaves Click only; the calling test goes on.
        auto* button = dynamic_cast<CButton*>(m_dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->Click()) << id;
    }
    bool OkEnabled() const { return m_dialog.GetDlgItem(IDOK)->IsWindowEnabled(); }
    std::string Text(int id) const { return m_dialog.GetDlgItemText(id).str(); }

    // Declared before the dialog on purpose: members are built in order and destroyed in reverse,
    // so the scripted pickers are in place for the dialog's whole life.
    ScriptedPickers m_pickers;
    CTransferDialog m_dialog;
};

TEST_F(TransferDialogTest, OpensWithTheFirstTypeNoFilesAndOkDisabled) {
    EXPECT_EQ(m_dialog.GetWindowTextValue().str(), "Transfer");
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(CTransferDialog::kComponentLibraries), BST_CHECKED);
    EXPECT_EQ(Text(CTransferDialog::kSourceText), "No Files Selected");
    EXPECT_EQ(Text(CTransferDialog::kTargetText), "No Files Selected");
    EXPECT_EQ(Text(CTransferDialog::kSourceLabel), "Source Library Files");
    EXPECT_EQ(Text(CTransferDialog::kTargetLabel), "Target Ascii Files");
    EXPECT_FALSE(OkEnabled());
}

// Changing the type rewrites the labels only. The target stays "C:\libs\demo.p" under the project
// type, although a new source of that type would give "*.*".
TEST_F(TransferDialogTest, ATypeChangeSetsTheLabelsAndKeepsTheChoices) {
    m_pickers.files = {"C:\\libs\\demo.cml"};
    Click(CTransferDialog::kBrowseSource);
    EXPECT_TRUE(OkEnabled());
    Click(CTransferDialog::kProjects);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(CTransferDialog::kProjects), BST_CHECKED);
    // The type buttons act as one group, so checking one has to clear the one set before.
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(CTransferDialog::kComponentLibraries), BST_UNCHECKED);
    EXPECT_EQ(m_dialog.Choices().itemType, 5);
    EXPECT_EQ(Text(CTransferDialog::kSourceLabel), "Source Project Files");
    EXPECT_EQ(Text(CTransferDialog::kSourceText), "C:\\libs\\demo.cml");
    EXPECT_EQ(Text(CTransferDialog::kTargetText), "C:\\libs\\demo.p");
    Click(CTransferDialog::kPcbDesigns);
    EXPECT_EQ(Text(CTransferDialog::kSourceLabel), "Source Design Files");
    EXPECT_EQ(m_dialog.Choices().sources.size(), 1u);
}

// OK depends on the source list, not on how the last picker ended. Cancelling with an empty list
// leaves it disabled, and cancelling after a source was taken leaves it enabled with both texts
// unchanged.
TEST_F(TransferDialogTest, CancellingTheSourcePickerLeavesOkAsTheListSays) {
    Click(CTransferDialog::kBrowseSource);
    EXPECT_EQ(m_pickers.fileDialogs, 1);
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(Text(CTransferDialog::kSourceText), "No Files Selected");
    m_pickers.files = {"C:\\b\\board.pcb"};
    Click(CTransferDialog::kPcbDesigns);
    Click(CTransferDialog::kBrowseSource);
    EXPECT_TRUE(OkEnabled());
    m_pickers.files.clear();
    Click(CTransferDialog::kBrowseSource);
    EXPECT_TRUE(OkEnabled());
    EXPECT_EQ(Text(CTransferDialog::kSourceText), "C:\\b\\board.pcb");
    EXPECT_EQ(Text(CTransferDialog::kTargetText), "C:\\b\\board.asc");
}

TEST_F(TransferDialogTest, OkEndsTheDialogWithTheChoices) {
    m_pickers.files = {"C:\\b\\one.sch", "C:\\b\\two.sch"};
    Click(CTransferDialog::kScmDesigns);
    Click(CTransferDialog::kBrowseSource);
    // Two sources send the target Browse to the folder chooser, so the answer is set in folder and
    // the file list is left alone.
    m_pickers.folder = "D:\\out";
    Click(CTransferDialog::kBrowseTarget);
    Click(IDOK);
    // The dialog is ended but not yet closed, which happens in TearDown, so its choices can still
    // be read here.
    EXPECT_TRUE(m_dialog.IsEnded());
    EXPECT_EQ(m_dialog.GetResult(), IDOK);
    EXPECT_EQ(m_dialog.Choices().itemType, 4);
    EXPECT_TRUE(m_dialog.Choices().several);
    EXPECT_EQ(m_dialog.Choices().targetText.str(), "D:\\out\\*.txt");
}

} // namespace
