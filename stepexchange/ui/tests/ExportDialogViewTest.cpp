// The options dialog in its Qt view, on the offscreen platform.

#include "stepexchange/export/CExportSTEPDialog.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/widgets/QtDialogView.h"
#include "platform/testing/QtDialogPlay.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The registration happens while globals are initialised, before the tests run; GoogleTest takes
// ownership of the sandbox and deletes it.
const auto* const kUiSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);

TEST(ExportDialogView, AdvancedOutputsAreDisabledUntilAdvancedIsTicked) {
    // Options left by an earlier test would decide how the dialog opens, so the section is emptied
    // first.
    CAppRegistry("STEP").DeleteKey();
    CPcbDesign design;
    CExportSTEPDialog dialog(&design);
    dialog.SetIGES(true);
    bool shown = false;
    // Both start values are the reverse of what is expected below, so a script that returns early
    // at a missing checkbox fails the test.
    bool padsEnabledBefore = true, padsEnabledAfter = false;
    const INT_PTR result = PlayDialogInQtView(dialog, [&](QtDialogView& view) {
        auto* pads = qobject_cast<QCheckBox*>(view.ControlWidget(CExportSTEPDialog::kPads));
        auto* advanced = qobject_cast<QCheckBox*>(view.ControlWidget(CExportSTEPDialog::kAdvanced));
        if (!pads || !advanced) return;
        padsEnabledBefore = pads->isEnabled();
        // The click goes near the left edge, at half height, where the tick box is. The middle of
        // a wide checkbox can lie beyond its text, where a click does not toggle it.
        QTest::mouseClick(advanced, Qt::LeftButton, {}, QPoint(5, advanced->height() / 2));
        padsEnabledAfter = pads->isEnabled();
        QTest::mouseClick(qobject_cast<QPushButton*>(view.ControlWidget(IDCANCEL)), Qt::LeftButton);
    }, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(padsEnabledBefore);
    EXPECT_TRUE(padsEnabledAfter);
    // Cancel stores nothing.
    EXPECT_FALSE(CAppRegistry("STEP").HasValue("Advanced"));
}

TEST(ExportDialogView, OutputStoresTheOptionsAndCloses) {
    CAppRegistry("STEP").DeleteKey();
    CPcbDesign design;
    CExportSTEPDialog dialog(&design);
    bool shown = false;
    const INT_PTR result = PlayDialogInQtView(dialog, [&](QtDialogView& view) {
        auto* file = qobject_cast<QLineEdit*>(view.ControlWidget(CExportSTEPDialog::kFileName));
        auto* thickness = qobject_cast<QLineEdit*>(view.ControlWidget(CExportSTEPDialog::kThickness));
        if (!file || !thickness) return;
        QTest::keyClicks(file, "/tmp/out.stp");
        // Selecting the text first makes the typed value replace the thickness already shown. The
        // file name is typed without this, so the exact comparison below also needs that field to
        // start empty.
        thickness->selectAll();
        QTest::keyClicks(thickness, "1.2mm");
        QTest::mouseClick(qobject_cast<QPushButton*>(view.ControlWidget(IDOK)), Qt::LeftButton);
    }, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetFileName().str(), "/tmp/out.stp");
    int stored = 0;
    EXPECT_TRUE(CAppRegistry("STEP").GetValue("BoardThickness", stored));
    // Lengths are stored as whole numbers of 1/100000 mm: 1.2 mm gives 1.2 * 100000 = 120000.
    EXPECT_EQ(stored, 120000);
}

} // namespace
