/*
 * Checks that the Qt views of combo and list boxes stay in step with their controls in both
 * directions, and that window timers run on the Qt event loop. The tests change the control and
 * look at the widget, then act on the widget as a user would and look at the control and at the
 * notifications its parent got. Two helpers do the recording: a parent window that collects
 * notification codes, and a list that makes its own texts and counts what it is asked for.
 */
#include "platform/mfc/widgets/QtControlViews.h"
#include "platform/mfc/widgets/QtTimerService.h"

#include "platform/mfc/CDC.h"
#include "platform/testing/OffscreenApplication.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Under the leak checker: fontconfig keeps a cache that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

class Parent : public CWnd {
public:
    // The high word of wParam is the notification code; the control's id in the low word is
    // dropped.
    void OnCommand(WPARAM wParam, LPARAM) override { codes.push_back(HIWORD(wParam)); }
    std::vector<UINT> codes;
};

// A no-data list that makes "Row N" when asked, draws its items itself
// and records the keys and timers it gets.
class RowList : public CListBox {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The detour through a signed type makes an index of -1 negative again, so the range check
        // below rejects it.
        const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (message == LB_GETTEXTLEN || message == LB_GETTEXT) {
            if (index < 0 || index >= GetCount()) return LB_ERR;
            const CString text = CString::Formatted("Row %d", index);
            // The copy includes the closing zero but the returned length does not: "Row 7" copies
            // 6 bytes and returns 5. The buffer must have room for both.
            if (message == LB_GETTEXT) std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), text.GetLength() + 1);
            // Length and text queries both count, so one row can add more than one.
            ++asked;
            return text.GetLength();
        }
        if (message == WM_DRAWITEM) {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            draw->hDC->FillSolidRect(draw->rcItem, RGB(255, 0, 0));
            ++drawn;
            return TRUE;
        }
        // The tick is counted and still passed on to the base class.
        if (message == WM_TIMER) ++ticks;
        return CListBox::WindowProc(message, wParam, lParam);
    }
    bool PreTranslateMessage(UINT message, WPARAM wParam) override {
        if (message == WM_CHAR) keys.push_back(static_cast<char>(wParam));
        // One entry is added for every message, not just for characters, so the length of this
        // list also shows how many messages came. The high bit of the key state means that the key
        // is down.
        shiftHeld.push_back((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return false;
    }
    int asked = 0, drawn = 0, ticks = 0;
    std::vector<char> keys;
    std::vector<bool> shiftHeld;
};

class QtControlViewsTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made.
    void SetUp() override { OffscreenApplication(); }
};

TEST_F(QtControlViewsTest, ComboViewMirrorsItemsSelectionAndEditText) {
    Parent parent;
    CComboBox combo;
    combo.SetParentWnd(&parent);
    combo.AddString("first");
    // The view is made between the first item and the others, so the count of 3 covers both the
    // items it finds and those added later.
    QtComboBoxView view(combo);
    combo.AddString("second");
    combo.AddString("third");
    EXPECT_EQ(view.count(), 3);
    EXPECT_EQ(view.itemText(2).toStdString(), "third");
    combo.SetWindowTextA("pending");
    EXPECT_EQ(view.placeholderText().toStdString(), "pending");
    combo.SetCurSel(1);
    EXPECT_EQ(view.currentIndex(), 1);
    combo.ResetContent();
    EXPECT_EQ(view.count(), 0);
    // So far the program alone has changed the combo box, and that must not reach the parent as a
    // user's choice.
    EXPECT_TRUE(parent.codes.empty());

    combo.AddString("a");
    combo.AddString("b");
    // Stands for the user picking the second entry: the choice must reach the control and notify
    // the parent exactly once.
    emit view.activated(1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(parent.codes, std::vector<UINT>{CBN_SELENDOK});
}

TEST_F(QtControlViewsTest, NoDataListAsksOnlyForTheRowsItShowsAndScrollsToTheEnd) {
    RowList list;
    list.SubclassWindow(LBS_NODATA | LBS_EXTENDEDSEL);
    QtListBoxView view(list);
    view.resize(200, 300);
    view.show();
    list.SendMessage(LB_SETCOUNT, 100000);
    EXPECT_EQ(view.Model().rowCount(), 100000);
    QApplication::processEvents();
    // A view that fetched or measured every row would ask at least 100000 times.
    EXPECT_LT(list.asked, 1000) << "texts are made for the rows shown";
    EXPECT_GT(list.drawn, 0) << "the list draws its own items";
    EXPECT_EQ(view.Model().data(view.Model().index(99999), Qt::DisplayRole).toString().toStdString(), "Row 99999");

    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->maximum());
    // The top index is the first row of the last page, so this bound holds while fewer than 100
    // rows fit into the view.
    EXPECT_GT(list.GetTopIndex(), 99900);
    const QModelIndex last = view.indexAt(QPoint(5, view.viewport()->height() - 5));
    EXPECT_EQ(last.row(), 99999) << "the last item is reachable";

    // Now the other way: the control scrolls and the bar must follow. The bar counts in rows, so
    // its value equals the top index.
    list.SendMessage(LB_SETTOPINDEX, 5);
    EXPECT_EQ(bar->value(), 5);
}

TEST_F(QtControlViewsTest, SelectionBothWaysAndKeysGoToTheControl) {
    Parent parent;
    RowList list;
    list.SetParentWnd(&parent);
    list.SubclassWindow(LBS_NODATA | LBS_EXTENDEDSEL);
    list.SendMessage(LB_SETCOUNT, 10);
    QtListBoxView view(list);
    list.SendMessage(LB_SETSEL, TRUE, 3);
    list.SendMessage(LB_SETSEL, TRUE, 4);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 2);
    EXPECT_TRUE(parent.codes.empty()) << "the control's own changes are not the user's";

    // This stands for the user's click. Rows 3 and 4 are dropped and row 7 is added, yet the
    // parent must hear of a single change.
    view.selectionModel()->select(view.Model().index(7), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(list.GetSelCount(), 1);
    EXPECT_EQ(list.GetSel(7), 1);
    EXPECT_EQ(parent.codes, std::vector<UINT>{LBN_SELCHANGE});

    QTest::keyClick(&view, Qt::Key_B);
    // The letter is still expected in lower case: Shift shows in the key state, not in the
    // character.
    QTest::keyClick(&view, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(list.keys, (std::vector<char>{'b', 'c'}));
    EXPECT_EQ(list.shiftHeld, (std::vector<bool>{false, true}));
    // The key state does not belong to the list, so Shift is released here to keep it from
    // reaching later tests.
    SetKeyDown(VK_SHIFT, false);
}

TEST_F(QtControlViewsTest, TimersRunOnTheEventLoopUntilKilled) {
    // Declared before the list, so the list is destroyed first, while the service still exists.
    QtTimerService service;
    RowList list;
    EXPECT_EQ(list.SetTimer(1, 5), 1u);
    // Two ticks are needed to show that the timer repeats; the wait ends as soon as they have
    // come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.ticks >= 2; }, 2000));
    list.KillTimer(1);
    const int ticks = list.ticks;
    // 30 ms is six periods of the 5 ms timer, enough for one that still ran to show itself.
    QTest::qWait(30);
    EXPECT_EQ(list.ticks, ticks);
}

} // namespace
