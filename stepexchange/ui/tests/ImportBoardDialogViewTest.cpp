// The board import's options in the framework's Qt dialog, offscreen.

#include "stepexchange/import/CImportSTEPBoardDialog.h"
#include "platform/dovecrest/widgets/QtImportDialogRunner.h"
#include "platform/testing/OffscreenApplication.h"
#include "platform/wistram/CRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ImportBoardDialogView, FaceRadioButtonsShowAndStoreTheChoice) {
    OffscreenApplication();
    CAppRegistry("STEP").DeleteKey();
    // The stored 1 must come up as the checked Choice1, and the script then picks Choice2, so
    // loading and storing are tested with different values.
    CAppRegistry("STEP").SetValue("Face", 1);
    // -1 is none of the choices, so the check for 2 shows that the dialog really wrote through the
    // pointer.
    int handed = -1;
    bool xzChecked = false;
    int result = 0;
    {
        CImportSTEPBoardDialog dialog(&handed);
        // RunImportDialogModal blocks until the dialog closes, so the script is queued beforehand
        // and runs from the dialog's own event loop, when it is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window) return;
            if (auto* xz = window->findChild<QRadioButton*>(QStringLiteral("Choice1"))) xzChecked = xz->isChecked();
            if (auto* yz = window->findChild<QRadioButton*>(QStringLiteral("Choice2"))) yz->click();
            if (auto* box = window->findChild<QDialogButtonBox*>())
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // A fallback for a script that found no window or no button box: the dialog is rejected
        // after 5 seconds, so the test fails on its result instead of hanging.
        QTimer::singleShot(5000, [] {
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
        });
        result = RunImportDialogModal(dialog);
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(xzChecked);
    EXPECT_EQ(handed, 2);
    int stored = -1;
    CAppRegistry("STEP").GetValue("Face", stored);
    EXPECT_EQ(stored, 2);
    CAppRegistry("STEP").DeleteKey();
}

} // namespace
