/*
 * Presses the buttons of the confirmation dialog from a timer and checks the answers, first on the
 * dialog itself and then through CYesNoAllNo. The timer is needed because exec blocks: a
 * zero-delay shot set beforehand fires as soon as the dialog's event loop runs.
 */
#include "platform/stannard/widgets/QtYesNoAllNo.h"

#include "platform/testing/OffscreenApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(QtYesNoAllNo, EachOfTheFiveButtonsGivesItsAnswer) {
    OffscreenApplication();
    struct Case {
        QMessageBox::StandardButton button;
        int answer;
    };
    for (const Case& c : {Case{QMessageBox::Yes, IDYES}, Case{QMessageBox::YesToAll, CYesNoAllNo::IDYESTOALL},
                          Case{QMessageBox::No, IDNO}, Case{QMessageBox::NoToAll, CYesNoAllNo::IDNOTOALL},
                          Case{QMessageBox::Cancel, IDCANCEL}}) {
        QtYesNoAllNo dialog("Symbol \"SO8\" already exists in the library.\n\nOverwrite?", "Confirm Overwrite");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Confirm Overwrite");
        // The dialog is the timer's context object, so the shot is dropped should the dialog go
        // first.
        QTimer::singleShot(0, &dialog, [&] { dialog.button(c.button)->click(); });
        dialog.exec();
        EXPECT_EQ(dialog.Answer(), c.answer);
    }
}

TEST(QtYesNoAllNo, InstalledItAnswersTheConfirmation) {
    OffscreenApplication();
    QtYesNoAllNo::Install();
    // The dialog is made inside DoModal and cannot be named here, so it is looked up among the
    // top-level widgets.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<QtYesNoAllNo*>(w); box && box->isVisible()) box->button(QMessageBox::NoToAll)->click();
    });
    EXPECT_EQ(CYesNoAllNo("Overwrite?", "Confirm").DoModal(), CYesNoAllNo::IDNOTOALL);
    // Takes the process-wide answerer away again, so that later tests do not open a dialog.
    CYesNoAllNo::SetAnswerer({});
}

} // namespace
