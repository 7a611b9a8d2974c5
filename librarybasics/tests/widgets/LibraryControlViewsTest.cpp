/*
 * Runs a library combo box and a virtual list box under their Qt views, with small subclasses that
 * supply made-up item names instead of reading library files. A recording parent window collects
 * the notification codes, so the tests can check both what the view shows and how often the
 * control reported a change.
 */
#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/CLibItemListBox.h"
#include "platform/mfc/widgets/QtControlViews.h"
#include "platform/mfc/widgets/QtTimerService.h"
#include "platform/testing/OffscreenApplication.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Under the leak checker: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// The high word of wParam carries the notification code; codes are kept in order of arrival, so
// repeated ones show up.
class Parent : public CWnd {
public:
    void OnCommand(WPARAM wParam, LPARAM) override { codes.push_back(HIWORD(wParam)); }
    std::vector<UINT> codes;
};

// Controls whose one library holds the given number of items "Item%05d".
class CountCombo : public CLibItemCombo {
public:
    int items = 0;

protected:
    void ListItemsInLibrary(const CString& library) override {
        for (int i = 0; i < items; ++i) AddName(CString::Formatted("Item%05d", i), library);
    }
};

class NamesList : public CLibItemListBox {
public:
    std::vector<const char*> names;

protected:
    void ListItemsInLibrary(const CString& library) override {
        for (const char* name : names) AddName(name, library, "");
    }
};

class LibraryControlViewsTest : public ::testing::Test {
protected:
    // The chunk sizes are static members shared by all controls, so they are set before each test.
    // At 200 a list of 450 items needs more than one chunk.
    void SetUp() override {
        OffscreenApplication();
        CLibItemCombo::m_TimedChunkSize = 200;
        CLibItemListBox::m_TimedChunkSize = 200;
    }
};

TEST_F(LibraryControlViewsTest, BackgroundFillRunsOnTheEventLoopAndSelectsOnce) {
    // Declared first, so the timer service outlives the combo and the view that depend on it.
    QtTimerService timers;
    Parent parent;
    CountCombo combo;
    combo.SetParentWnd(&parent);
    combo.items = 450;
    QtComboBoxView view(combo);
    view.show();
    combo.SetBackgroundFill(true);
    combo.Fill(nullptr, "/libs/one.plb", -1);
    // Only the first chunk is there when Fill returns; the other 251 entries wait for the event
    // loop.
    EXPECT_EQ(view.count(), 199);
    // Item 420 is not listed yet, so the view shows its name as a placeholder until the fill
    // reaches it.
    combo.SetPreselectItem("Item00420");
    EXPECT_EQ(view.placeholderText().toStdString(), "Item00420");
    // qWaitFor processes events while it waits, which lets the fill continue; it gives up after
    // five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.count() == 450 && view.currentIndex() >= 0; }, 5000));
    EXPECT_EQ(view.currentText().toStdString(), "Item00420");
    EXPECT_EQ(parent.codes, std::vector<UINT>{CBN_SELENDOK});
}

TEST_F(LibraryControlViewsTest, VirtualListTypesThroughTheView) {
    QtTimerService timers;
    Parent parent;
    NamesList list;
    list.SetParentWnd(&parent);
    // With LBS_NODATA the list box stores no strings itself, so the view's model has to obtain
    // each text from the control.
    list.SubclassWindow(LBS_NODATA | LBS_EXTENDEDSEL);
    list.names = {"Alpha", "Beta", "Bravo", "Charlie"};
    QtListBoxView view(list);
    view.show();
    list.Fill(nullptr, "/libs/one.plb", true);
    EXPECT_EQ(view.Model().rowCount(), 4);
    EXPECT_EQ(view.Model().data(view.Model().index(1), Qt::DisplayRole).toString().toStdString(), "Beta {one}");
    // The first B goes to Beta in row 1, the second moves on to Bravo in row 2. Each step replaces
    // the selection and sends one LBN_SELCHANGE.
    QTest::keyClick(&view, Qt::Key_B);
    QTest::keyClick(&view, Qt::Key_B);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().front().row(), 2);
    EXPECT_EQ(parent.codes, (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE}));
    QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

} // namespace
