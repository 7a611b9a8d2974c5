// The transfer dialog in its Qt view on the offscreen platform: the radio
// buttons change the labels, the Browse buttons call the pickers, OK is
// enabled once a source is chosen.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/dialog/CTransferDialog.h"
#include "padstranslator/tests/TransferPickers.h"
#include "padstranslator/widgets/QtTransferPickers.h"
#include "platform/testing/QtDialogPlay.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Null both when the view has no control with that id and when the control is of another widget
// class.
template <typename Widget>
Widget* Control(QtDialogView& view, int id) {
    return qobject_cast<Widget*>(view.ControlWidget(id));
}

// Plays one whole session inside the callback and checks it afterwards. The callback only records
// what it sees, and the expectations run once the dialog has closed.
TEST(TransferDialogView, RadiosSetTheLabelsBrowseAsksAndOkFollowsTheSources) {
    ScriptedPickers pickers;
    CTransferDialog dialog;
    bool shown = false;
    QString labelBefore, labelAfter, targetAfter;
    // Each flag starts as the opposite of what is expected, so a callback that never runs or
    // returns early fails the checks below.
    bool okBefore = true, okAfter = false, projectsChecked = false, firstChecked = true;
    RegisterOrliskStrings();
    const INT_PTR result = PlayDialogInQtView(dialog, [&](QtDialogView& view) {
        auto* projects = Control<QRadioButton>(view, CTransferDialog::kProjects);
        auto* first = Control<QRadioButton>(view, CTransferDialog::kComponentLibraries);
        auto* label = Control<QLabel>(view, CTransferDialog::kSourceLabel);
        auto* ok = Control<QPushButton>(view, IDOK);
        auto* browse = Control<QPushButton>(view, CTransferDialog::kBrowseSource);
        auto* browseTarget = Control<QPushButton>(view, CTransferDialog::kBrowseTarget);
        if (!projects || !first || !label || !ok || !browse || !browseTarget) return;
        labelBefore = label->text();
        okBefore = ok->isEnabled();
        // The click lands near the left edge, on the button's indicator, because a radio button
        // does not react to clicks in the empty space right of its text.
        QTest::mouseClick(projects, Qt::LeftButton, {}, QPoint(5, projects->height() / 2));
        projectsChecked = projects->isChecked();
        firstChecked = first->isChecked();
        labelAfter = label->text();
        // The scripted answer must be in place before the click, as the picker is called while
        // mouseClick runs.
        pickers.files = {"C:\\p\\job.prj"};
        QTest::mouseClick(browse, Qt::LeftButton);
        okAfter = ok->isEnabled();
        pickers.folder = "D:\\out";
        QTest::mouseClick(browseTarget, Qt::LeftButton);
        targetAfter = Control<QLabel>(view, CTransferDialog::kTargetText)->text();
        // OK is clicked last because it ends the dialog, and its id becomes the result checked
        // below.
        QTest::mouseClick(ok, Qt::LeftButton);
    }, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(labelBefore.toStdString(), "Source Library Files");
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(projectsChecked);
    EXPECT_FALSE(firstChecked);
    EXPECT_EQ(labelAfter.toStdString(), "Source Project Files");
    // One Browse click for each kind of picker, so a count of 2 would mean that a picker was asked
    // twice.
    EXPECT_EQ(pickers.fileDialogs, 1);
    EXPECT_EQ(pickers.folderChoosers, 1);
    EXPECT_TRUE(okAfter);
    // The target text is the chosen folder with a wildcard added: D:\out is shown as D:\out\*.*.
    EXPECT_EQ(targetAfter.toStdString(), "D:\\out\\*.*");
    EXPECT_EQ(dialog.Choices().itemType, 5);
    EXPECT_EQ(dialog.Choices().sources.size(), 1u);
}

// Opens a real Qt file dialog through QtTransferWindows, reads its filters and cancels it, then
// checks that the hook is empty again after the scope.
TEST(TransferDialogView, TheQtPickersShowAFileDialogWithTheFilters) {
    // Has to come first, since QtTransferWindows installs nothing without a QApplication.
    OffscreenApplication();
    RegisterOrliskStrings();
    // Only the Qt windows that no front end installed are put in place.
    auto previousFiles = CFileDialog::SetRunner(nullptr);
    // Both hooks are emptied and their old values kept, so the object below finds them free and
    // the test can put them back.
    auto previousFolders = SetDirectoryChooser(nullptr);
    QStringList filters;
    {
        QtTransferWindows windows;
        // BrowseSource blocks in the modal dialog, so the timer is started beforehand; it fires in
        // the dialog's own event loop, where the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!view) return;
            filters = view->nameFilters();
            view->reject();
        });
        CTransferChoices choices;
        choices.itemType = 3;
        choices.Open();
        // The rejected dialog counts as no choice, hence false.
        EXPECT_FALSE(choices.BrowseSource());
    }
    EXPECT_EQ(filters, (QStringList{"Pcb Design (*.pcb)", "All Files (*.*)"}));
    // Gone again with the scope.
    CFileDialog probe(TRUE);
    // With no runner installed, DoModal gives IDCANCEL at once.
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
    // Later tests in the same process get the hooks as they were.
    CFileDialog::SetRunner(std::move(previousFiles));
    SetDirectoryChooser(std::move(previousFolders));
}

} // namespace
