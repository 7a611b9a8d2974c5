/*
 * Checks the file dialog's handler hook: no handler means a cancel, and an installed one sees the
 * request and supplies the path. The handler is shared by the whole process, so a test that
 * installs one must put the previous one back.
 */
#include "platform/bexhale/CMEFileDialog.h"

#include "platform/mfc/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialog, WithoutAHandlerItIsCancelled) {
    CMEFileDialog dialog(false, "plb", "parts", CMEFileDialog::OFN_OVERWRITEPROMPT, "Parts|*.plb|");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

TEST(FileDialog, TheHandlerSeesTheRequestAndAnswers) {
    std::string seen;
    auto previous = CMEFileDialog::SetHandler([&](const CMEFileDialog& d) {
        seen = d.GetFilter().str() + " " + d.GetDefaultExtension().str() + " " + d.GetFileName().str() +
               (d.IsOpen() ? " open" : " save");
        return CString(seen == "Parts|*.plb| plb parts save" ? "/tmp/x.plb" : "");
    });
    // The flags 14 are 2 + 4 + 8: overwrite prompt, hide read-only and no directory change.
    CMEFileDialog dialog(false, "plb", "parts", 14, "Parts|*.plb|");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName().str(), "/tmp/x.plb");
    CMEFileDialog other(true, "psl", "x", 0, "");
    EXPECT_EQ(other.DoModal(), IDCANCEL) << "an empty answer is a cancel";
    CMEFileDialog::SetHandler(previous);
}

} // namespace
