#include "platform/dovecrest/CImportDialog.h"
#include "platform/dovecrest/widgets/QtImportDialogRunner.h"

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include "platform/testing/OffscreenApplication.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>


// Under the leak checker: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

const StringResource kStrings[] = {{64200, "Create Design"}};
const StringTableRegistration kRegistration(kStrings);

class Form : public CImportDialog {
public:
    Form() : CImportDialog(64200) {}
    void LoadSettings() override { ++loaded; }
    void SaveSettings() override { ++saved; }
    int loaded = 0;
    int saved = 0;
};

// Answers the next modal dialog once it shows.
void AnswerNextDialog(bool accept) {
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(QtImportDialogRunner, AcceptSavesCancelDoesNot) {
    OffscreenApplication();
    InstallQtImportDialogRunner();
    Form accepted;
    AnswerNextDialog(true);
    EXPECT_EQ(accepted.DoModal(), IDOK);
    EXPECT_EQ(accepted.loaded, 1);
    EXPECT_EQ(accepted.saved, 1);

    Form cancelled;
    AnswerNextDialog(false);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.loaded, 1);
    EXPECT_EQ(cancelled.saved, 0);
    CImportDialog::SetRunner({});

    // Headless again: accepted with the loaded values, nothing saved.
    Form headless;
    EXPECT_EQ(headless.DoModal(), IDOK);
    EXPECT_EQ(headless.loaded, 1);
    EXPECT_EQ(headless.saved, 0);
}

TEST(QtImportDialogRunner, TitleFromTheStringTable) {
    OffscreenApplication();
    Form form;
    QString title;
    QTimer::singleShot(0, [&title] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->accept();
    });
    EXPECT_EQ(RunImportDialogModal(form), IDOK);
    EXPECT_EQ(title, QStringLiteral("Create Design"));
}

} // namespace
