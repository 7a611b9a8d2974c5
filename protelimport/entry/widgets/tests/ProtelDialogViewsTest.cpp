/*
 * Drives the dialogs without a screen. Each test queues an action for the next modal window and
 * then makes a call that blocks until that action has pressed a button. The checks cover the
 * answer, the stored settings and the help topic, and at the end what the PCB reader makes of a
 * choice. The fixture deletes the "Protel" settings around each test, so each one begins with the
 * defaults.
 */
#include "protelimport/entry/CCreateProtelPcbDialog.h"
#include "protelimport/entry/CCreateProtelScmDialog.h"
#include "protelimport/entry/widgets/ProtelDialogViews.h"
#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/mfc/MessageBox.h"
#include "platform/testing/OffscreenApplication.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CHelpContext.h"
#include "platform/wistram/CRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Under the leak checker: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its plain name, hence the C linkage, and ignores
    // leaks whose stack matches the pattern.
    return "leak:libfontconfig.so\n";
}

// Registered while statics are built, so it is in place before the tests run. The test framework
// takes ownership of the object.
const auto* const kProtelViewsSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);

namespace {

// Works on the next modal dialog once it shows.
void WithNextDialog(std::function<void(QDialog&)> act) {
    // The timer fires only once an event loop runs, here the one of the dialog's exec, so this
    // must be called before the dialog is opened. The action is copied because this function
    // returns first; what it captures by reference must live until the dialog closes.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

class ProtelDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is built.
        OffscreenApplication();
        CAppRegistry("Protel").DeleteKey();
    }
    void TearDown() override { CAppRegistry("Protel").DeleteKey(); }
    static bool Has(const char* name) { return CAppRegistry("Protel").HasValue(name); }
    static int Stored(const char* name) {
        // Starts at -1 so that a value that was not found cannot pass for a stored 0.
        int value = -1;
        CAppRegistry("Protel").GetValue(name, value);
        return value;
    }
};

TEST_F(ProtelDialogViews, PcbFirstRunShowsBothBoxesCheckedAndOkWritesThem) {
    CCreateProtelPcbDialog dialog("board", 21601, "/x/board.pcb");
    // False to begin with, so the checks for true also fail when the action never ran.
    bool noNet = false, repour = false;
    UINT help = 0;
    WithNextDialog([&](QDialog& d) {
        noNet = d.findChild<QCheckBox*>("ImportNoNetAsCopper")->isChecked();
        auto* box = d.findChild<QCheckBox*>("RepourTemplates");
        repour = box->isChecked();
        // Read while the dialog is open: 921 here and 0 after it closes show that the topic is
        // taken off again.
        help = CHelpContext::Current();
        // Clears one of the two checked boxes, so the stored values differ (1 and 0) and a mix-up
        // of the names would show.
        QTest::mouseClick(box, Qt::LeftButton);
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(RunProtelPcbDialog(dialog), IDOK);
    EXPECT_TRUE(noNet);
    EXPECT_TRUE(repour);
    EXPECT_EQ(help, 921u);
    EXPECT_EQ(CHelpContext::Current(), 0u);
    EXPECT_EQ(Stored("ImportNoNetAsCopper"), 1);
    EXPECT_EQ(Stored("RepourTemplates"), 0);
    EXPECT_FALSE(dialog.Options()->repourTemplates);
}

TEST_F(ProtelDialogViews, CancelWritesNothing) {
    CCreateProtelPcbDialog pcb("board", 21601, "/x/board.pcb");
    WithNextDialog([](QDialog& d) {
        QTest::mouseClick(d.findChild<QCheckBox*>("RepourTemplates"), Qt::LeftButton);
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(RunProtelPcbDialog(pcb), IDCANCEL);
    CCreateProtelScmDialog scm("sheet", 21615);
    WithNextDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("PinLogic")->setText("9");
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(RunProtelScmDialog(scm), IDCANCEL);
    // The settings were empty at the start, so this also shows that loading a dialog does not
    // write its defaults.
    for (const char* name : {"ImportNoNetAsCopper", "RepourTemplates", "PinLogicOffset", "PinNumberOffset"})
        EXPECT_FALSE(Has(name)) << name;
}

TEST_F(ProtelDialogViews, ScmOffsetsDefaultAndANonNumberKeepsTheDialogOpen) {
    CCreateProtelScmDialog dialog("sheet", 21615);
    QString logic, number;
    bool stillOpen = false;
    WithNextDialog([&](QDialog& d) {
        logic = d.findChild<QLineEdit*>("PinLogic")->text();
        auto* edit = d.findChild<QLineEdit*>("PinNumber");
        number = edit->text();
        edit->setText("1x");
        Press(d, QDialogButtonBox::Ok);
        // The click is handled before mouseClick returns, so the state can be read right away. The
        // result is kept in a variable and checked after the dialog has closed.
        stillOpen = d.isVisible() && d.result() != QDialog::Accepted;
        // Spaces around the number are accepted. The other field is left alone and is stored with
        // its default of 6.
        edit->setText(" 20 ");
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(RunProtelScmDialog(dialog), IDOK);
    EXPECT_EQ(logic, "6");
    EXPECT_EQ(number, "15");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.GetPinNumberOffset(), 20);
    EXPECT_EQ(Stored("PinLogicOffset"), 6);
    EXPECT_EQ(Stored("PinNumberOffset"), 20);
}

// What the user chose reaches the reader: a no-net track is imported as a
// routed track when "Import No Net Tracks As Copper" is cleared.
TEST_F(ProtelDialogViews, ChoicesReachTheReader) {
    ScratchFolder folder;
    const std::string path = folder / "board.pcb";
    ScratchFolder::WriteFile(path, "|RECORD=Board|KIND=Protel_Advanced_PCB|VERSION=5.00"
                                   "|LAYER1NAME=TopLayer|LAYER1NEXT=32|LAYER32NAME=BottomLayer|LAYER32PREV=1\n"
                                   "|RECORD=Track|LAYER=TOP|X1=0|Y1=0|X2=100mil|Y2=0|WIDTH=10mil\n");
    InstallProtelDialogViews();
    // The second round loads what the first one saved, so the box is set outright and not toggled.
    for (bool asCopper : {true, false}) {
        WithNextDialog([asCopper](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>("ImportNoNetAsCopper");
            ASSERT_NE(box, nullptr);
            box->setChecked(asCopper);
            Press(d, QDialogButtonBox::Ok);
        });
        CPcbDesign design;
        {
            // The inner block destroys the reader before the design is examined.
            CImportPcb reader;
            void* handle = nullptr;
            ASSERT_EQ(reader.OpenDesign(CString(path), &design, 0x4000, handle, nullptr), MerrowbyComplete);
        }
        // The file holds one track without a net: as copper it leaves no routed track, otherwise
        // exactly one.
        EXPECT_EQ(design.PcbItems().Tracks().size(), asCopper ? 0u : 1u);
    }
    // The runner is shared by the whole process, so it is removed again for whatever runs next.
    CImportDialog::SetRunner({});
}

} // namespace
