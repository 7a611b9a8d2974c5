/*
 * Checks which entry the library chooser selects when it opens and which library name OK hands
 * back. The tests read the combo directly while the dialog is open and the result from m_Library
 * after OK. The registry setting ShowFolderAfterFile decides the list's form: a flat list of files
 * when set, otherwise a tree whose folder headers take up entries too.
 */
#include "DialogFixture.h"

#include "librarybasics/controls/CChooseLibDlg.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"

#include <gtest/gtest.h>

namespace {

class ChooseLibDlgTest : public DialogFixture {};

TEST_F(ChooseLibDlgTest, AnEmptyListLeavesNothingToChooseAndOkAsksForALibrary) {
    CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.GetWindowTextValue().str(), "Choose Library");
    EXPECT_EQ(dialog.m_LibCombo.GetCount(), 0);
    // With nothing selected, OK gives the message and leaves the dialog open.
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(m_messages, std::vector<std::string>{"Choose a library."});
    dialog.Close();
}

TEST_F(ChooseLibDlgTest, APresetLibraryIsSelectedWhenItIsInTheList) {
    CAppRegistry("Folders").SetValue("ShowFolderAfterFile", true);
    StandardLibraries();
    struct Case {
        const char* name;
        std::string preset;
        int selected;
    };
    // An empty preset selects the first entry, while a preset that the list lacks selects nothing
    // rather than falling back to the first.
    const Case cases[] = {
        {"none preset", "", 0},
        {"in the list", m_mech, 1},
        {"not in the list", Path("libs/a/gone.plb"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
        dialog.m_Library = CString(c.preset);
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(dialog.m_LibCombo.GetCount(), 2) << "library files only, no special entries";
        EXPECT_EQ(dialog.m_LibCombo.GetCurSel(), c.selected);
        dialog.Close();
    }
}

TEST_F(ChooseLibDlgTest, OkGivesTheFullNameOfAShortenedEntry) {
    CAppRegistry("Folders").SetValue("ShowFolderAfterFile", true);
    // The 80 letters make the path long enough to be shortened in the combo, so OK can't simply
    // return the text shown.
    const std::string longName = Library("libs/b/" + std::string(80, 'm') + ".plb", "parts", Json::array());
    CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
    ASSERT_TRUE(dialog.Open());
    ASSERT_EQ(dialog.m_LibCombo.GetCurSel(), 0);
    EXPECT_NE(dialog.m_LibCombo.GetWindowTextValue().str(), longName) << "the combo shows it shortened";
    Click(dialog, IDOK);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.m_Library.str(), longName);
    dialog.Close();
}

TEST_F(ChooseLibDlgTest, InATreeTheFirstFileIsChosenNotItsFolder) {
    StandardLibraries();
    CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
    ASSERT_TRUE(dialog.Open());
    ASSERT_EQ(dialog.m_LibCombo.GetCount(), 4) << "two folder headers, two files";
    // Entry 0 is a folder header, so the first file is entry 1.
    EXPECT_EQ(dialog.m_LibCombo.GetCurSel(), 1);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.m_Library.str(), m_ic);
    EXPECT_TRUE(m_messages.empty());
    dialog.Close();
}

TEST_F(ChooseLibDlgTest, WithoutARunnerTheDialogIsCancelled) {
    StandardLibraries();
    CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
    // Nothing answers the modal dialog here, so it has to end by itself as cancelled and closed.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.m_LibCombo.GetRecordCount(), 0) << "the combo's records went with its window";
}

} // namespace
