// Radio groups of a dialog and the file dialog's selection.

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two radio groups apart from each other by a label.
const DialogTemplate kRadioDialog{
    9101, "Radios", 100, 80, "MS Sans Serif", 8, false,
    {
        {201, DialogItemKind::kRadioButton, "A", 0, 5, 5, 40, 10},
        {202, DialogItemKind::kRadioButton, "B", 0, 5, 17, 40, 10},
        {209, DialogItemKind::kRadioButton, "C", 0, 5, 29, 40, 10},
        {-1, DialogItemKind::kLabel, "then", 0, 5, 41, 40, 8},
        {301, DialogItemKind::kRadioButton, "X", 0, 50, 5, 40, 10},
        {302, DialogItemKind::kRadioButton, "Y", 0, 50, 17, 40, 10},
        {IDOK, DialogItemKind::kDefaultButton, "OK", 0, 5, 60, 40, 14},
    }};
// Makes the template known under 9101, the id that RadioDialog passes to its base.
const DialogTemplateRegistration kRadioRegistration(kRadioDialog);

class RadioDialog : public CDialog {
public:
    RadioDialog() : CDialog(9101) {}
    void DoDataExchange(CDataExchange* exchange) override {
        // The exchange names the first button of a group, and the member holds the position in the
        // group, from 0: 201 is 0, 202 is 1 and 209 is 2.
        DDX_Radio(exchange, 201, first);
        DDX_Radio(exchange, 301, second);
    }
    bool OnControlNotify(int id, UINT code) override {
        clicked.push_back(id);
        return false;
    }
    // Starts at the third button, 209. The -1 in second means that no button of that group is
    // checked.
    int first = 2;
    int second = -1;
    std::vector<int> clicked;
};

// The cast is not checked, so id must belong to a button that the open dialog has.
void Click(CDialog& dialog, int id) {
    static_cast<CButton*>(dialog.GetDlgItem(id))->Click();
}

TEST(RadioGroups, LoadingChecksOneButtonAndSavingFindsIt) {
    RadioDialog dialog;
    ASSERT_TRUE(dialog.Open());
    // A button in the middle answers its whole group. The ids need not be consecutive; the label
    // between the groups in the template is what parts them.
    EXPECT_EQ(dialog.GetRadioGroup(202), (std::vector<int>{201, 202, 209}));
    EXPECT_EQ(dialog.GetRadioGroup(302), (std::vector<int>{301, 302}));
    // A push button belongs to no radio group, so the list is empty.
    EXPECT_TRUE(dialog.GetRadioGroup(IDOK).empty());
    EXPECT_EQ(dialog.IsDlgButtonChecked(209), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(201), BST_UNCHECKED);
    // BST_UNCHECKED is 0, so a sum of 0 means that none is checked.
    EXPECT_EQ(dialog.IsDlgButtonChecked(301) + dialog.IsDlgButtonChecked(302), 0);
    // A click checks its button and clears the others of its group only.
    Click(dialog, 202);
    Click(dialog, 302);
    EXPECT_EQ(dialog.IsDlgButtonChecked(202), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(209), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(302), BST_CHECKED);
    // One entry per click: neither opening the dialog nor clearing button 209 was reported as a
    // click.
    EXPECT_EQ(dialog.clicked, (std::vector<int>{202, 302}));
    // Clicking the checked button again keeps it checked.
    Click(dialog, 202);
    EXPECT_EQ(dialog.IsDlgButtonChecked(202), BST_CHECKED);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    // Both 202 and 302 are second in their groups, so both members become 1.
    EXPECT_EQ(dialog.first, 1);
    EXPECT_EQ(dialog.second, 1);
    // A value outside the group checks none.
    dialog.first = 7;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(dialog.IsDlgButtonChecked(201) + dialog.IsDlgButtonChecked(202) + dialog.IsDlgButtonChecked(209), 0);
    dialog.UpdateData(TRUE);
    // Saving with nothing checked gives -1; the 7 that was loaded does not survive.
    EXPECT_EQ(dialog.first, -1);
    dialog.Close();
}

TEST(FileDialog, HeadlessItCancelsAndARunnerChooses) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       "Pcb Design (*.pcb)|*.pcb|All Files (*.*)|*.*||");
    // Without a runner nobody can choose, so the dialog cancels and has no paths to walk.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetStartPosition(), nullptr);
    // The runner takes the user's place: it sets the selection and answers the button. It is
    // shared by all file dialogs, so the previous one is kept and put back at the end.
    auto previous = CFileDialog::SetRunner([](CFileDialog& d) -> INT_PTR {
        // The 2 counts filters from one and means "All Files". The paths mix both separators and
        // letter cases, and one has no extension.
        d.SetSelection({"C:\\a\\one.pcb", "/b/two.PCB", "/c/none"}, 2);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // With several files chosen, the path and the extension are those of the first, the extension
    // without its dot.
    EXPECT_EQ(dialog.GetPathName().str(), "C:\\a\\one.pcb");
    EXPECT_EQ(dialog.GetFileExt().str(), "pcb");
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    std::vector<std::string> paths;
    // GetNextPathName moves the position on and leaves null after the last path. The paths come
    // back in the order given, unchanged.
    for (POSITION position = dialog.GetStartPosition(); position;) paths.push_back(dialog.GetNextPathName(position).str());
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\a\\one.pcb", "/b/two.PCB", "/c/none"}));
    // A runner's OK without a path is a cancel.
    CFileDialog::SetRunner([](CFileDialog&) -> INT_PTR { return IDOK; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CFileDialog::SetRunner(std::move(previous));
}

TEST(FileDialog, TheFilterSplitsIntoDescriptionsAndPatterns) {
    // Descriptions and patterns alternate between bars, and a closing "||" ends the filter. A
    // pattern such as "*.a;*.b" stays one entry. The last case lacks the closing bars and yields
    // no entry at all.
    const struct {
        const char* filter;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"Pcb Design (*.pcb)|*.pcb|All Files (*.*)|*.*||", {{"Pcb Design (*.pcb)", "*.pcb"}, {"All Files (*.*)", "*.*"}}},
        {"Both|*.a;*.b||", {{"Both", "*.a;*.b"}}},
        {"", {}},
        {"Unfinished|*.u", {}},
    };
    for (const auto& c : cases) {
        // Built as a save dialog but never run: the entries can be read right after construction.
        CFileDialog dialog(FALSE, "pcb", "board", OFN_OVERWRITEPROMPT, c.filter);
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& entry : dialog.GetFilterEntries()) entries.emplace_back(entry.description.str(), entry.pattern.str());
        EXPECT_EQ(entries, c.entries) << c.filter;
    }
}

} // namespace
