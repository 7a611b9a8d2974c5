/*
 * Drives two library dialogs and a grid combo column through their Qt views with simulated keys
 * and clicks, then checks what reached the dialog objects and the item model. Every test first
 * stores a search folder setting and writes scratch files, because the controls find their entries
 * there. Views are built on an already opened dialog, or the modal runner opens and closes it by
 * itself.
 */
#include "../LibraryFixture.h"

#include "librarybasics/controls/CAddAssocPartDlg.h"
#include "librarybasics/controls/CChooseLibDlg.h"
#include "librarybasics/controls/CSTEPModelLibItemComboOG.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "platform/grid/widgets/QtGridCellDelegate.h"
#include "platform/mfc/widgets/QtControlViews.h"
#include "platform/mfc/widgets/QtDialogView.h"
#include "platform/testing/OffscreenApplication.h"
#include "platform/testing/QtDialogPlay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership and deletes the environment.
const auto* const kDialogViewsSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);

class DialogViewsTest : public LibraryFixture {
protected:
    // The Qt application has to exist before a test creates its first widget.
    void SetUp() override {
        OffscreenApplication();
        LibraryFixture::SetUp();
    }
};

TEST_F(DialogViewsTest, TheSelectPartDialogFollowsTheUsersTyping) {
    StoreFolders("Libraries\\Directories", {Folder("libs/a")});
    // In this JSON form a list of pairs that each begin with a string becomes an object, so
    // "items" is an array of two part objects.
    nlohmann::json parts{{"kind", "parts"},
                         {"items",
                          {{{"name", "NUT"}, {"pins", 0}, {"description", "M3 nut"}},
                           {{"name", "SCREW"}, {"pins", 0}, {"description", "M3 screw"}}}}};
    ScratchFolder::WriteFile(Path("libs/a/mech.plb"), parts.dump());
    CAddAssocPartDlg dialog;
    ASSERT_TRUE(dialog.Open());
    {
        // The enclosing block destroys the view before Close runs on the dialog it refers to.
        QtDialogView view(dialog);
        view.show();
        auto* name = qobject_cast<QLineEdit*>(view.ControlWidget(IDC_PART_NAME));
        auto* description = qobject_cast<QLineEdit*>(view.ControlWidget(IDC_DESCRIPTION));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->text().toStdString(), "M3 nut");
        EXPECT_TRUE(description->isReadOnly());
        EXPECT_FALSE(view.ControlWidget(IDC_BUDDY)->isVisible());
        // With the old text selected, the typed keys replace it; otherwise they would be added to
        // the name already there.
        name->selectAll();
        QTest::keyClicks(name, "SCREW");
        EXPECT_EQ(description->text().toStdString(), "M3 screw");
        QTest::mouseClick(qobject_cast<QPushButton*>(view.ControlWidget(IDOK)), Qt::LeftButton);
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.GetResult(), IDOK);
    }
    dialog.Close();
    EXPECT_EQ(dialog.GetPartName().str(), "SCREW");
}

TEST_F(DialogViewsTest, TheQtRunnerShowsTheDialogModallyUntilOk) {
    StoreFolders("Libraries\\Directories", {Folder("libs/a")});
    ScratchFolder::WriteFile(Path("libs/a/mech.plb"), R"({"kind": "parts", "items": []})");
    CChooseLibDlg dialog(RUNTIME_CLASS(CPartLibrary));
    // Starts false, so the later check passes only if the runner reports that the view appeared.
    bool shown = false;
    EXPECT_EQ(PlayDialogInQtView(dialog, [](QtDialogView& view) {
        QTest::mouseClick(qobject_cast<QPushButton*>(view.ControlWidget(IDOK)), Qt::LeftButton);
    }, shown), IDOK);
    EXPECT_TRUE(shown);
    // Nothing was selected before OK, so the single library in the folder must have been
    // preselected.
    EXPECT_EQ(dialog.m_Library.str(), Path("libs/a/mech.plb"));
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(DialogViewsTest, AStepModelColumnDropsDownEveryEnabledModel) {
    const std::string models = Folder("models");
    // Three files, but c.txt is no STEP model, which is why the editor below counts two entries.
    for (const char* file : {"a.stp", "b.step", "c.txt"}) ScratchFolder::WriteFile(models + "/" + file, "");
    StoreFolders("Libraries\\STEPModels", {models});

    CGXControlRegistry grid;
    grid.RegisterControl(CSTEPModelLibItemComboOG::kGridId, RUNTIME_CLASS(CSTEPModelLibItemComboOG));
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem("U1"));
    model.setItem(0, 1, new QStandardItem("b.step"));
    QTableView table;
    // The table does not take ownership of an item delegate; the parent passed here is what frees
    // it.
    auto* delegate = new QtGridCellDelegate(grid, &table);
    delegate->SetColumnControl(1, CSTEPModelLibItemComboOG::kGridId);
    table.setItemDelegate(delegate);
    table.setModel(&model);
    table.show();
    table.edit(model.index(0, 1));
    // The editor exists only after edit() has opened the cell, and is found by its object name
    // among the table's children.
    auto* editor = table.findChild<QtComboBoxView*>(QStringLiteral("GridCellCombo"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(editor->currentText().toStdString(), "b.step") << "the cell's model is chosen";
    // The choice is made in the control behind the editor, not in the widget. Entry 0 is a.stp,
    // and setModelData then has to carry it into the cell in place of b.step.
    delegate->ControlOf(editor)->GetComboWindow()->SetCurSel(0);
    delegate->setModelData(editor, &model, model.index(0, 1));
    EXPECT_EQ(model.item(0, 1)->text().toStdString(), "a.stp");
}

} // namespace
