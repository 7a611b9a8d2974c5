/*
 * Plays the user's and the program's edits on a field and compares the notification codes its
 * parent collects, in order.
 */
#include "platform/stannard/CFormatEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FormatEditParent : public CWnd {
public:
    // The high word of wParam carries the notification code.
    void OnCommand(WPARAM wParam, LPARAM) override { codes.push_back(HIWORD(wParam)); }
    std::vector<UINT> codes;
};

TEST(FormatEdit, TheUsersValueChangesNotifyAndTheProgramsDoNot) {
    FormatEditParent parent;
    CFormatEdit edit;
    edit.SetParentWnd(&parent);
    edit.SetIntValue(14);
    EXPECT_EQ(edit.GetValue(), 14.0);
    EXPECT_EQ(parent.codes, std::vector<UINT>{EN_CHANGE});
    parent.codes.clear();
    edit.UserEdit("16");
    // Trimming makes this 16 again, so only EN_CHANGE follows. The second commit finds 16 already
    // committed and sends nothing.
    edit.UserEdit("16 ");
    edit.UserCommit();
    edit.UserCommit();
    EXPECT_EQ(parent.codes, (std::vector<UINT>{EN_CHANGE, CFormatEdit::kValueChanging, EN_CHANGE,
                                               CFormatEdit::kValueChanged}))
        << "a blank changes the text but not the value; a value is committed once";
    edit.UserEdit("x");
    EXPECT_EQ(edit.GetValue(), 0.0);
}

} // namespace
