/*
 * Tests dialogs without a screen, from template to result. The registered template gives
 * CountDialog its controls, DoDataExchange ties them to members, and the tests play the user
 * through UserEdit, Click and Step. CountDialog records the notifications that reach it, while the
 * fixture catches message boxes. The message box handler and the dialog runner are shared by the
 * whole program, so a test that replaces one has to put it back.
 */
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const DialogTemplate kCountDialog{
    9001, "Count", 100, 50, "MS Sans Serif", 8, false,
    {
        {-1, DialogItemKind::kLabel, "&Count:", 0, 5, 5, 30, 8},
        {101, DialogItemKind::kEdit, "", 0, 40, 5, 30, 12},
        {102, DialogItemKind::kUpDown, "", 0, 70, 5, 10, 12},
        {103, DialogItemKind::kCheckBox, "Twice", 0, 5, 20, 40, 10},
        {104, DialogItemKind::kEdit, "", 0, 40, 20, 30, 12},
        {IDOK, DialogItemKind::kDefaultButton, "OK", 0, 5, 35, 40, 14},
        {IDCANCEL, DialogItemKind::kButton, "Cancel", 0, 50, 35, 40, 14},
    }};
// Defined after the template it refers to, since objects in one file are initialised in order. It
// is in place before the first test opens dialog 9001.
const DialogTemplateRegistration kCountRegistration(kCountDialog);

// A dialog with a member edit, a number and a text exchanged, and the
// notifications it saw.
class CountDialog : public CDialog {
public:
    CountDialog() : CDialog(9001) {}
    void DoDataExchange(CDataExchange* exchange) override {
        // Comes before the text exchange of 104, so that m_note already stands for that control
        // when its text is moved.
        DDX_Control(exchange, 104, m_note);
        DDX_Text(exchange, 101, m_count);
        DDX_Text(exchange, 104, m_text);
    }
    bool OnControlNotify(int id, UINT code) override {
        seen.emplace_back(id, code);
        return false;
    }
    void OnDestroy() override { destroyed = true; }
    CEdit m_note;
    int m_count = 3;
    CString m_text = "note";
    std::vector<std::pair<int, UINT>> seen;
    bool destroyed = false;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records the text and answers OK at once, so that no test waits for a user.
        m_previous = SetMessageBoxHandler([this](const CString& text, UINT) {
            m_messages.push_back(text.str());
            return IDOK;
        });
    }
    // The handler holds a pointer to this fixture and must not outlive it.
    void TearDown() override { SetMessageBoxHandler(m_previous); }
    std::vector<std::string> m_messages;
    MessageBoxHandler m_previous;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateAndMembersTakeTheirPlace) {
    CountDialog dialog;
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.GetWindowTextValue().str(), "Count");
    EXPECT_EQ(dialog.GetDlgItem(104), &dialog.m_note);
    EXPECT_EQ(dialog.GetDlgItemText(101).str(), "3");
    EXPECT_EQ(dialog.m_note.GetWindowTextValue().str(), "note");
    EXPECT_EQ(dialog.GetFocusItem(), dialog.GetDlgItem(101)) << "the first control that takes the focus";
    EXPECT_EQ(dialog.m_note.GetParentOwner(), &dialog);
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
    dialog.Close();
    EXPECT_TRUE(dialog.destroyed);
}

TEST_F(DialogTest, DataExchangeRefusesATextThatIsNoNumber) {
    CountDialog dialog;
    ASSERT_TRUE(dialog.Open());
    // Blanks around the number are accepted, so " 12 " is saved as 12.
    static_cast<CEdit*>(dialog.GetDlgItem(101))->UserEdit(" 12 ");
    dialog.m_note.UserEdit("changed");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_count, 12);
    EXPECT_EQ(dialog.m_text.str(), "changed");
    static_cast<CEdit*>(dialog.GetDlgItem(101))->UserEdit("12a");
    // OK saves the data first. "12a" fails there, so the dialog stays open, shows one message and
    // moves the focus to the faulty edit.
    static_cast<CButton*>(dialog.GetDlgItem(IDOK))->Click();
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(m_messages, std::vector<std::string>{"Please enter an integer."});
    EXPECT_EQ(dialog.GetFocusItem(), dialog.GetDlgItem(101));
    // Cancel ends the dialog although the edit still holds "12a".
    static_cast<CButton*>(dialog.GetDlgItem(IDCANCEL))->Click();
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    dialog.Close();
}

TEST_F(DialogTest, EditsNotifyChangesAndReadOnlyEditsIgnoreTheUser) {
    CountDialog dialog;
    ASSERT_TRUE(dialog.Open());
    // Drops whatever opening the dialog recorded, so that the list below holds only what this test
    // causes.
    dialog.seen.clear();
    dialog.m_note.SetWindowText("program");
    dialog.m_note.SetReadOnly(TRUE);
    dialog.m_note.UserEdit("user");
    EXPECT_EQ(dialog.m_note.GetWindowTextValue().str(), "program");
    static_cast<CButton*>(dialog.GetDlgItem(103))->Click();
    EXPECT_EQ(dialog.IsDlgButtonChecked(103), BST_CHECKED);
    dialog.GetDlgItem(103)->EnableWindow(FALSE);
    EXPECT_FALSE(static_cast<CButton*>(dialog.GetDlgItem(103))->Click());
    // Text set by the program does notify. The refused edit and the click on the disabled box
    // leave no entry.
    EXPECT_EQ(dialog.seen, (std::vector<std::pair<int, UINT>>{{104, EN_CHANGE}, {103, BN_CLICKED}}));
    dialog.Close();
}

TEST_F(DialogTest, TheUpDownStepsItsBuddyWithinItsRange) {
    CountDialog dialog;
    ASSERT_TRUE(dialog.Open());
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(102));
    EXPECT_EQ(spin->GetBuddy(), dialog.GetDlgItem(101));
    spin->SetRange(2, 5);
    // The answer packs the upper end in the low word and the lower end in the high word: 5 + 2 *
    // 65536 = 131077.
    EXPECT_EQ(spin->SendMessage(UDM_GETRANGE), MAKELPARAM(5, 2));
    struct Case {
        const char* text;
        int steps;
        const char* after;
    };
    // Results are held within 2 to 5: 5 + 1 stays 5, and 3 - 4 = -1 becomes 2. A text that is no
    // number gives 2 in either direction.
    for (const Case& c : {Case{"3", 1, "4"}, Case{"5", 1, "5"}, Case{"3", -4, "2"}, Case{"", 1, "2"}, Case{"x", -1, "2"}}) {
        dialog.SetDlgItemText(101, c.text);
        // Step reports success even where the limit leaves the text unchanged.
        EXPECT_TRUE(spin->Step(c.steps));
        EXPECT_EQ(dialog.GetDlgItemText(101).str(), c.after) << c.text << " " << c.steps;
    }
    spin->ShowWindow(SW_HIDE);
    EXPECT_FALSE(spin->Step(1));
    dialog.Close();
}

TEST_F(DialogTest, HeadlessModalRunsCancelAndRunnersDecide) {
    CountDialog dialog;
    // With no runner set the dialog is still opened and destroyed, and it ends as cancelled.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.destroyed);
    // The runner does the whole modal run itself: open, end, close. The result can still be read
    // after Close.
    CDialog::Runner previous = CDialog::SetRunner([](CDialog& d) {
        d.Open();
        d.OnOK();
        d.Close();
        return d.GetResult();
    });
    CountDialog accepted;
    EXPECT_EQ(accepted.DoModal(), IDOK);
    CDialog::SetRunner(previous);
    CDialog missing(4711);
    // There is no template for this id, so DoModal answers -1, which differs from a cancel.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(RegisteredMessages, OneIdPerNameWithoutRegardToCase) {
    const UINT first = RegisterWindowMessage("PcbTestMessageA");
    // Registered messages have ids from 0xC000 up, apart from the fixed and private ones.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("pcbtestmessagea"), first);
    EXPECT_NE(RegisterWindowMessage("PcbTestMessageB"), first);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

} // namespace
