/*
 * Opens a small resizable dialog several times against a scratch settings file to check that its
 * size persists and is held at the template's minimum. The dialog's edit answers the macro
 * messages itself, so the same test covers setting and reading a value by control id.
 */
#include "platform/bexhale/CMEDialog.h"
#include "platform/bexhale/MacroMessages.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/DataExchange.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

namespace {

const DialogTemplate kSizedDialog{9101, "Sized", 100, 60, "MS Sans Serif", 8, true,
                                  {{101, DialogItemKind::kEdit, "", 0, 5, 5, 50, 12}}};
// Registers the template during static initialisation, so that id 9101 is known before a test
// opens the dialog.
const DialogTemplateRegistration kSizedRegistration(kSizedDialog);

// An edit that answers the macro messages with its text.
class MacroEdit : public CEdit {
public:
    // Returning 1 is what marks a message as answered; other messages go on to the plain edit.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == QorMacroItemGetValue()) {
            *reinterpret_cast<CString*>(wParam) = GetWindowTextValue();
            return 1;
        }
        if (message == QorMacroItemSetValue()) {
            SetWindowText(*reinterpret_cast<const CString*>(wParam));
            return 1;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

class SizedDialog : public CMEResizeDialog {
public:
    SizedDialog() : CMEResizeDialog(9101) { SetSizeRegistryKey("SizedTest"); }
    // Ties m_edit to control 101, so that messages sent to that control reach
    // MacroEdit::WindowProc.
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, 101, m_edit); }
    MacroEdit m_edit;
};

TEST(MacroDialog, TheSizeIsKeptAndNeverBelowTheTemplate) {
    ScratchFolder folder;
    const CString previous = CRegistry::GetStorePath();
    // Keeps the test out of the real settings; the previous path is put back at the end.
    CRegistry::SetStorePath(CString(folder / "settings.ini"));
    {
        SizedDialog dialog;
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(dialog.GetWidth(), DialogTemplate::PixelsX(100));
        dialog.SetWindowSize(400, 300);
        dialog.Close();
    }
    {
        SizedDialog dialog;
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(dialog.GetWidth(), 400);
        EXPECT_EQ(dialog.GetHeight(), 300);
        // Close stores this size as it is; the limit applies on the next opening, which must show
        // the template's width again.
        dialog.SetWindowSize(10, 10);
        dialog.Close();
    }
    SizedDialog small;
    ASSERT_TRUE(small.Open());
    EXPECT_EQ(small.GetWidth(), DialogTemplate::PixelsX(100));
    EXPECT_TRUE(small.SetMacroValue(101, "7"));
    CString value;
    EXPECT_TRUE(small.GetMacroValue(101, value));
    EXPECT_EQ(value.str(), "7");
    // The dialog has no control 999, so there is nothing to ask and the call fails.
    EXPECT_FALSE(small.GetMacroValue(999, value));
    small.Close();
    CRegistry::SetStorePath(previous);
}

} // namespace
