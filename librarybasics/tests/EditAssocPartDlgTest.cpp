/*
 * Checks the dialog for an associated part and its quantity, once with a design as the source of
 * the part and once with the libraries alone. Each test opens a dialog, acts on it through the
 * helpers of DialogFixture, and then reads the controls, the recorded messages, the opened
 * addresses or the result. The constructor takes the design, the part name, the quantity, the
 * minimum and whether the quantity may change. Results are read after OK has ended the dialog and
 * before Close.
 */
#include "DialogFixture.h"

#include "librarybasics/controls/CEditAssocPartDlg.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/wistram/CHelpContext.h"

#include <gtest/gtest.h>

namespace {

// A board with the associated part SCREW, whose attributes hold a web
// hyperlink, a document hyperlink beside the board, a two-line note and a
// hidden value.
class EditAssocPartDlgTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The design's path fixes the folder from which relative hyperlinks start: with
        // boards/main.pcb, docs/m3.pdf becomes boards/docs/m3.pdf.
        m_design.SetPathName(CString(Path("boards/main.pcb")));
        m_design.NewPart("SCREW")->SetDescription("M3 screw");
        // All four names start with no flags; three get theirs below, and Note stays a plain
        // attribute.
        for (const char* name : {"Web", "Sheet", "Note", "Secret"}) m_design.AddAttributeName(name, 0);
        m_design.SetAttributeNameFlags("Web", CEditAssocPartDlg::kHyperlinkAttribute);
        m_design.SetAttributeNameFlags("Sheet", CEditAssocPartDlg::kHyperlinkAttribute);
        m_design.SetAttributeNameFlags("Secret", CEditAssocPartDlg::kHiddenAttribute);
        // The attributes are set in the order Web, Sheet, Note, Secret, which is not alphabetical,
        // so a sorted list in the dialog can't come from the order of insertion.
        CAssocPart* screw = m_design.AddAssocPart("SCREW", 2);
        screw->SetAttribute("Web", 0, "https://example.com/m3");
        screw->SetAttribute("Sheet", 0, "docs/m3.pdf");
        screw->SetAttribute("Note", 0, "first line\r\nsecond line");
        screw->SetAttribute("Secret", 0, "x");
    }
    CPcbDesign m_design;
};

TEST_F(EditAssocPartDlgTest, TheAssociatedPartOfTheDesignWithSortedAttributes) {
    CEditAssocPartDlg dialog(&m_design, "SCREW", 2, 2, true);
    ASSERT_TRUE(dialog.Open());
    EXPECT_TRUE(static_cast<CEdit*>(dialog.GetDlgItem(IDC_PART_NAME))->IsReadOnly());
    EXPECT_EQ(Text(dialog, IDC_ASSOC_DESCRIPTION), "M3 screw");
    // Secret is absent because of its hidden flag, and the two-line note is cut to its first line
    // with dots after it.
    EXPECT_EQ(ListLines(dialog, IDC_ATTRIBUTES), (std::vector<std::string>{"Note=first line...", "Sheet=docs/m3.pdf",
                                                                            "Web=https://example.com/m3"}));
    EXPECT_TRUE(Visible(dialog, IDC_EXECUTE_HYPERLINK));
    EXPECT_TRUE(Visible(dialog, IDC_MINIMUM));
    EXPECT_EQ(Text(dialog, IDC_MINIMUM), "2");
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_QUANTITY_SPIN));
    EXPECT_EQ(spin->GetLower(), 2);
    EXPECT_EQ(spin->GetUpper(), 9999);
    EXPECT_EQ(CHelpContext::Current(), kAssocPartHelpContext);

    // One is below the minimum of 2, so OK reports a message and leaves the dialog open for a
    // correction.
    Type(dialog, IDC_QUANTITY, "1");
    Click(dialog, IDOK);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(m_messages, std::vector<std::string>{"Quantity value is less than the acceptable minimum"});
    // The spin counts from the typed 1 and not from the initial 2: 1 + 3 = 4, which passes the
    // minimum.
    spin->Step(3);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.GetQuantity(), 4) << "three steps up from the quantity typed";
    dialog.Close();
}

TEST_F(EditAssocPartDlgTest, AMinimumBelowZeroHidesItsControlsAndAcceptsOne) {
    // Two arguments matter here: the minimum of -1 hides the minimum and its label, while the
    // final false makes the quantity read-only and hides its spin button.
    CEditAssocPartDlg dialog(&m_design, "SCREW", 1, -1, false);
    ASSERT_TRUE(dialog.Open());
    EXPECT_FALSE(Visible(dialog, IDC_MINIMUM));
    EXPECT_FALSE(Visible(dialog, IDC_MINIMUM_LABEL));
    EXPECT_FALSE(Visible(dialog, IDC_QUANTITY_SPIN)) << "the quantity cannot change";
    EXPECT_TRUE(static_cast<CEdit*>(dialog.GetDlgItem(IDC_QUANTITY))->IsReadOnly());
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.GetQuantity(), 1);
    dialog.Close();
}

TEST_F(EditAssocPartDlgTest, TheHyperlinkButtonFollowsTheSelectedLineAndOpensThroughTheHook) {
    CEditAssocPartDlg dialog(&m_design, "SCREW", 2, 0, true);
    ASSERT_TRUE(dialog.Open());
    // A mouse message makes the dialog set the button's state again, here while the list has no
    // selection.
    dialog.PreTranslateMessage(WM_LBUTTONDOWN, 0);
    EXPECT_FALSE(Enabled(dialog, IDC_EXECUTE_HYPERLINK)) << "no line selected";
    // Lines are in sorted order: 0 is Note, 1 is Sheet and 2 is Web.
    SelectLine(dialog, IDC_ATTRIBUTES, 0);
    EXPECT_FALSE(Enabled(dialog, IDC_EXECUTE_HYPERLINK)) << "a note is no hyperlink";
    SelectLine(dialog, IDC_ATTRIBUTES, 2);
    EXPECT_TRUE(Enabled(dialog, IDC_EXECUTE_HYPERLINK));
    Click(dialog, IDC_EXECUTE_HYPERLINK);
    // The document is opened after the web address, and m_browser must show the two in that same
    // order.
    SelectLine(dialog, IDC_ATTRIBUTES, 1);
    Click(dialog, IDC_EXECUTE_HYPERLINK);
    EXPECT_EQ(m_browser, (std::vector<std::string>{"https://example.com/m3", Path("boards/docs/m3.pdf")}))
        << "a web address as it is, a document beside the design's file";
    dialog.Close();
}

TEST_F(EditAssocPartDlgTest, WithoutADesignThePartComesFromTheLibraries) {
    Json attributes{{"Datasheet", "relative/m3.pdf"}, {"Notes", "two\nlines"}, {"Maker", "https://maker.example"}};
    // The flags sit in the library's attributeNames and not in the part. Notes has no entry there,
    // so it counts as a plain attribute.
    ScratchFolder::WriteFile(Path("libs/a/mech.plb"),
                             Json{{"kind", "parts"},
                                  {"attributeNames",
                                   {{{"name", "Datasheet"}, {"flags", 0x80}}, {{"name", "Maker"}, {"flags", 0x80}}}},
                                  {"items", {PartItem("SCREW", 0, "M3 screw", attributes)}}}
                                 .dump());
    // With a null design the dialog finds SCREW by name in the library files, so the file has to
    // be written before this point.
    CEditAssocPartDlg dialog(nullptr, "SCREW", 1, 0, true);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(Text(dialog, IDC_ASSOC_DESCRIPTION), "M3 screw");
    EXPECT_EQ(ListLines(dialog, IDC_ATTRIBUTES),
              (std::vector<std::string>{"Datasheet=relative/m3.pdf", "Notes=two...", "Maker=https://maker.example"}))
        << "in the part's order";
    SelectLine(dialog, IDC_ATTRIBUTES, 0);
    // The button depends on the attribute's flag alone: it is enabled for a relative path too,
    // though the click then opens nothing.
    EXPECT_TRUE(Enabled(dialog, IDC_EXECUTE_HYPERLINK));
    Click(dialog, IDC_EXECUTE_HYPERLINK);
    EXPECT_TRUE(m_browser.empty()) << "a relative path has no folder to start from";
    SelectLine(dialog, IDC_ATTRIBUTES, 2);
    Click(dialog, IDC_EXECUTE_HYPERLINK);
    EXPECT_EQ(m_browser, std::vector<std::string>{"https://maker.example"});
    dialog.Close();
}

TEST_F(EditAssocPartDlgTest, WithoutANameThePartCanBeTypedUnderTheAddCaption) {
    // The dialog takes its caption from this command name when it has no part name, so the name is
    // set before the dialog is made.
    CAppCommands::SetName(20566, "Add Associated Part");
    CEditAssocPartDlg dialog(nullptr, "", 0, 0, true);
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.GetWindowTextValue().str(), "Add Associated Part");
    EXPECT_FALSE(Enabled(dialog, IDC_ASSOC_DESCRIPTION));
    EXPECT_FALSE(Enabled(dialog, IDC_ATTRIBUTES));
    EXPECT_FALSE(Visible(dialog, IDC_EXECUTE_HYPERLINK));
    // OK with an empty name is refused with a message, and the same dialog then accepts the typed
    // one.
    Click(dialog, IDOK);
    EXPECT_EQ(m_messages, std::vector<std::string>{"No Part Name specified"});
    Type(dialog, IDC_PART_NAME, "BOLT");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.GetPartName().str(), "BOLT");
    // The dialog was made with quantity 0 and none was typed, yet the accepted quantity is 1.
    EXPECT_EQ(dialog.GetQuantity(), 1);
    dialog.Close();
    // The help context set while the dialog is open is back to zero once it has closed.
    EXPECT_EQ(CHelpContext::Current(), 0u);
}

} // namespace
