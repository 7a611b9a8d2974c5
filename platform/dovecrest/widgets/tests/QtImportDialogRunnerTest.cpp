/*
 * Drives modal dialogs without a user. A test first queues a zero-delay timer and then starts the
 * dialog, whose own event loop fires the timer; the callback finds the active modal window, reads
 * or edits it, and accepts or rejects it. The timer has to come first, because the dialog call
 * blocks until it is answered. The checks then cover loading and saving, the window title and the
 * edited design name.
 */
#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"
#include "platform/dovecrest/CCreateAlienPartsDialog.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/dovecrest/widgets/QtImportDialogRunner.h"

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include "platform/testing/OffscreenApplication.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>


// Under the leak checker: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its name, hence the C linkage. Each line it returns is one
    // pattern, and leaks whose stack matches are not reported.
    return "leak:libfontconfig.so\n";
}

namespace {

const StringResource kStrings[] = {{64200, "Create Design"}};
// Registers the title during static initialisation, before any test runs.
const StringTableRegistration kRegistration(kStrings);

// Counts the loads and saves in place of touching real settings.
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
    // The callback runs after this function has returned, so accept is captured by value.
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Leaves only the callback on failure, not the test that queued it.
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
    // The runner is shared by all import dialogs and would outlast this test, so it is removed
    // here.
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
    // Capturing title by reference works because the modal call below returns before title goes
    // out of scope.
    QTimer::singleShot(0, [&title] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog is still open; the window no longer exists once the runner
        // returns.
        title = dialog->windowTitle();
        dialog->accept();
    });
    EXPECT_EQ(RunImportDialogModal(form), IDOK);
    EXPECT_EQ(title, QStringLiteral("Create Design"));
}

} // namespace

namespace {

// The library imports' create-design dialogs show the design's name in an
// edit; what the user types there is the name when the dialog is accepted.
TEST(QtImportDialogRunner, AlienLibraryDialogsEditTheDesignName) {
    OffscreenApplication();
    // The pointer is kept until the timer fires, so callers pass string literals, which live long
    // enough.
    auto typeAndAnswer = [](const char* name, bool accept) {
        QTimer::singleShot(0, [name, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("DesignName"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromUtf8(name));
            accept ? dialog->accept() : dialog->reject();
        });
    };
    CCreateAlienFootprintsDialog footprints("lib", 64200, "/x/lib.lib");
    typeAndAnswer("Footprints", true);
    EXPECT_EQ(RunImportDialogModal(footprints), IDOK);
    EXPECT_EQ(footprints.GetDesignName(), "Footprints");

    CCreateAlienPartsDialog parts("parts", 64200);
    typeAndAnswer("Other", false);
    // "Other" was typed into the edit, but cancelling drops it and the name stays "parts".
    EXPECT_EQ(RunImportDialogModal(parts), IDCANCEL);
    EXPECT_EQ(parts.GetDesignName(), "parts");
}

} // namespace
