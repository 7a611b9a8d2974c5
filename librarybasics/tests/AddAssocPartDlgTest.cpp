/*
 * Drives the dialog that picks an associated part the way a user would: choosing a library, typing
 * a name, pin count or quantity, picking a list line and pressing OK. The tests open the dialog
 * over the fixture's libraries, act on controls by their ids, then read back control texts, list
 * lines and the dialog's getters. Libraries are written before the dialog opens. Messages raised
 * by a refused OK are compared through m_messages, so no test waits for a user.
 */
#include "DialogFixture.h"

#include "librarybasics/controls/CAddAssocPartDlg.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/wistram/CHelpContext.h"

#include <gtest/gtest.h>

namespace {

class AddAssocPartDlgTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        StandardLibraries();
    }
    // Chooses the library combo's entry as the user does.
    static void ChooseLibrary(CAddAssocPartDlg& dialog, const std::string& library) {
        // A control of another type gives null here, and ASSERT_NE then leaves this helper only:
        // the calling test records the failure but runs on.
        auto* combo = dynamic_cast<CLibNameClosedCombo*>(dialog.GetDlgItem(IDC_PART_LIBRARY));
        ASSERT_NE(combo, nullptr);
        // An empty name stands for entry 0, the choice of all libraries; other names must match a
        // whole entry.
        combo->SetCurSel(library.empty() ? 0 : combo->FindStringExact(-1, CString(library)));
        // SetCurSel sends no notification of its own, so the end of the selection is announced by
        // hand for the dialog to refill its list.
        combo->NotifyParent(CBN_SELENDOK);
    }
};

TEST_F(AddAssocPartDlgTest, WithoutBuddyPartsOnlyPartsWithoutPinsAreOffered) {
    CAppCommands::SetName(20566, "Add Associated Part");
    CAddAssocPartDlg dialog;
    // Taken before opening, so that the comparison after Close holds whatever help contexts were
    // already stacked.
    const int depth = CHelpContext::Depth();
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(CHelpContext::Current(), kAssocPartHelpContext);
    EXPECT_EQ(dialog.GetWindowTextValue().str(), "Add Associated Part");
    EXPECT_FALSE(Visible(dialog, IDC_BUDDY));
    EXPECT_FALSE(Visible(dialog, IDC_PIN_SPIN));
    EXPECT_TRUE(static_cast<CEdit*>(dialog.GetDlgItem(IDC_PIN_COUNT))->IsReadOnly());
    // Parts of both libraries are merged in name order, each with its library in braces; parts
    // with pins, such as U7400, are left out.
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST), (std::vector<std::string>{"NUT {mech}", "SCREW {ic}", "WASHER {mech}"}));
    EXPECT_EQ(Text(dialog, IDC_PART_NAME), "NUT") << "the first part is chosen";
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "M3 nut");
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_QUANTITY_SPIN));
    EXPECT_EQ(spin->GetLower(), 1);
    // This range binds the spin button only: a typed 12000 is accepted by OK in a later test.
    EXPECT_EQ(spin->GetUpper(), 9999);
    dialog.Close();
    EXPECT_EQ(CHelpContext::Depth(), depth);
    int width = 0;
    EXPECT_TRUE(CAppRegistry("DialogSizes\\AddAssocPart").GetValue("Width", width));
}

TEST_F(AddAssocPartDlgTest, ABuddyPartIsChosenByItsPinCount) {
    CAddAssocPartDlg dialog;
    dialog.SetAllowBuddy(true);
    ASSERT_TRUE(dialog.Open());
    EXPECT_TRUE(Visible(dialog, IDC_BUDDY));
    // Allowing buddies shows the check box alone; the pin spin appears once the box is checked.
    EXPECT_FALSE(Visible(dialog, IDC_PIN_SPIN));
    Click(dialog, IDC_BUDDY);
    EXPECT_TRUE(Visible(dialog, IDC_PIN_SPIN));
    Type(dialog, IDC_PIN_COUNT, "14");
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST), (std::vector<std::string>{"U7400 {ic}", "U7404 {ic}"}));
    EXPECT_EQ(dialog.GetPinCount(), 14);
    // The step takes the count from 14 to 16, and the edit is then committed before the list is
    // read again.
    static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_PIN_SPIN))->Step(2);
    EXPECT_EQ(Text(dialog, IDC_PIN_COUNT), "16");
    static_cast<CEdit*>(dialog.GetDlgItem(IDC_PIN_COUNT))->UserCommit();
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST), std::vector<std::string>{"U4017 {ic}"});

    // Unchecking returns to the parts without pins, so the same three lines as at the start are
    // expected.
    Click(dialog, IDC_BUDDY);
    EXPECT_EQ(dialog.GetPinCount(), 0) << "unchecking resets the pin count";
    EXPECT_EQ(Text(dialog, IDC_PIN_COUNT), "0");
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST).size(), 3u);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_FALSE(dialog.IsBuddy());
    dialog.Close();
}

TEST_F(AddAssocPartDlgTest, OneLibraryListsItsPartsWithoutLibraryNames) {
    CAddAssocPartDlg dialog;
    ASSERT_TRUE(dialog.Open());
    ChooseLibrary(dialog, m_mech);
    EXPECT_EQ(dialog.GetChosenLibrary().str(), m_mech);
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST), (std::vector<std::string>{"NUT", "WASHER"}));
    ChooseLibrary(dialog, "");
    EXPECT_EQ(dialog.GetChosenLibrary().str(), "");
    EXPECT_EQ(ListLines(dialog, IDC_PART_LIST).size(), 3u);
    dialog.Close();
}

TEST_F(AddAssocPartDlgTest, TypingANameSelectsItsPartOrNothing) {
    // The arguments are the part name, the quantity and the pin count.
    CAddAssocPartDlg dialog("WASHER", 2, 0);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "M3 washer") << "the given name is chosen at the start";
    // The match ignores case, and the edit takes over the library's spelling.
    Type(dialog, IDC_PART_NAME, "screw");
    EXPECT_EQ(Text(dialog, IDC_PART_NAME), "SCREW");
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "M3 screw");
    Type(dialog, IDC_PART_NAME, "BOLT");
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_PART_LIST));
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetPartName().str(), "BOLT") << "a name no library holds may be given";
    EXPECT_EQ(dialog.GetQuantity(), 2);
    dialog.Close();
}

TEST_F(AddAssocPartDlgTest, OkRefusesAnEmptyNameAndAQuantityBelowOne) {
    CAddAssocPartDlg dialog;
    ASSERT_TRUE(dialog.Open());
    // Each refused OK leaves the dialog open with the focus on the field at fault, and adds one
    // message; the three are compared together in order below.
    Type(dialog, IDC_PART_NAME, "");
    Click(dialog, IDOK);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetFocusItem(), dialog.GetDlgItem(IDC_PART_NAME));
    Type(dialog, IDC_PART_NAME, "NUT");
    Type(dialog, IDC_QUANTITY, "0");
    Click(dialog, IDOK);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetFocusItem(), dialog.GetDlgItem(IDC_QUANTITY));
    Type(dialog, IDC_QUANTITY, "x");
    Click(dialog, IDOK);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(m_messages, (std::vector<std::string>{"No Part Name specified",
                                                    "Quantity value is less than the acceptable minimum",
                                                    "Please enter an integer."}));
    Type(dialog, IDC_QUANTITY, "12000");
    Click(dialog, IDOK);
    EXPECT_TRUE(dialog.IsEnded()) << "only the lower bound is checked";
    EXPECT_EQ(dialog.GetQuantity(), 12000);
    dialog.Close();
}

TEST_F(AddAssocPartDlgTest, APartOfTwoLibrariesShowsTheDescriptionOfTheLinePicked) {
    // Equal names from two libraries stay separate lines, so the description must follow the line
    // picked and not the name.
    Library("libs/b/more.plb", "parts", {PartItem("SCREW", 0, "M4 screw")});
    CAddAssocPartDlg dialog;
    ASSERT_TRUE(dialog.Open());
    const std::vector<std::string> lines = ListLines(dialog, IDC_PART_LIST);
    ASSERT_EQ(lines, (std::vector<std::string>{"NUT {mech}", "SCREW {ic}", "SCREW {more}", "WASHER {mech}"}));
    SelectLine(dialog, IDC_PART_LIST, 2);
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "M4 screw");
    SelectLine(dialog, IDC_PART_LIST, 1);
    EXPECT_EQ(Text(dialog, IDC_DESCRIPTION), "M3 screw");
    dialog.Close();
}

TEST_F(AddAssocPartDlgTest, AGivenPinCountHidesTheQuantity) {
    CAddAssocPartDlg dialog("", 0, 16);
    dialog.SetAllowBuddy(true);
    ASSERT_TRUE(dialog.Open());
    for (int id : {IDC_QUANTITY_LABEL, IDC_QUANTITY, IDC_QUANTITY_SPIN}) EXPECT_FALSE(Visible(dialog, id));
    EXPECT_EQ(dialog.GetQuantity(), 1) << "a quantity of 0 becomes 1";
    dialog.Close();
}

} // namespace
