// The positional changes dialog in its Qt view, on the offscreen platform.

#include "stepexchange/import/CPositionalChangesDialog.h"
#include "platform/mfc/widgets/QtDialogView.h"
#include "platform/testing/QtDialogPlay.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The callback only counts, so the test sees how often the dialog asks for the report without any
// report being shown. The count 3 given to the constructor has to come back in the message text.
TEST(PositionalChangesView, ShowsTheCountViewsTheReportTwiceAndApplies) {
    int reports = 0;
    CPositionalChangesDialog dialog(3, [&reports] { ++reports; });
    QString shownText;
    bool shown = false;
    const INT_PTR result = PlayDialogInQtView(dialog, [&](QtDialogView& view) {
        // The label is read while the dialog is still open, before the click on IDOK ends it.
        if (auto* label = qobject_cast<QLabel*>(view.ControlWidget(CPositionalChangesDialog::kMessage)))
            shownText = label->text();
        auto* report = qobject_cast<QPushButton*>(view.ControlWidget(CPositionalChangesDialog::kViewReport));
        auto* apply = qobject_cast<QPushButton*>(view.ControlWidget(IDOK));
        if (!report || !apply) return;
        // Two clicks show that viewing the report neither closes the dialog nor disables the
        // button: the second click must count too, and IDOK must still be there to end it.
        QTest::mouseClick(report, Qt::LeftButton);
        QTest::mouseClick(report, Qt::LeftButton);
        QTest::mouseClick(apply, Qt::LeftButton);
    }, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(shownText.toStdString(), "3 Positional Changes have been found");
}

// Even with a change to report, leaving by Cancel must not call the callback, so the count stays
// 0.
TEST(PositionalChangesView, CancelEndsWithoutAReport) {
    int reports = 0;
    CPositionalChangesDialog dialog(1, [&reports] { ++reports; });
    bool shown = false;
    const INT_PTR result = PlayDialogInQtView(dialog, [&](QtDialogView& view) {
        if (auto* cancel = qobject_cast<QPushButton*>(view.ControlWidget(IDCANCEL)))
            QTest::mouseClick(cancel, Qt::LeftButton);
    }, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(reports, 0);
}

} // namespace
