/*
 * Exercises combo boxes, list boxes, parent notifications and timers without any real window on
 * screen: the controls are plain objects driven through their methods or through SendMessage. The
 * tests check how indices, selection and caret move as items come and go, and what is returned for
 * a bad index or an unsupported request. The last test records what a parent and a window receive,
 * firing timers by hand through the shared manual timer service.
 */
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Parent : public CWnd {
public:
    // Unpacks a command as NotifyParent sends it: code in the high word, control id in the low
    // word, sender in lParam.
    void OnCommand(WPARAM wParam, LPARAM lParam) override {
        codes.push_back(HIWORD(wParam));
        ids.push_back(LOWORD(wParam));
        from.push_back(reinterpret_cast<CWnd*>(lParam));
    }
    std::vector<UINT> codes;
    std::vector<int> ids;
    std::vector<CWnd*> from;
};

TEST(ComboBox, SortingFindingAndData) {
    CComboBox combo;
    combo.ModifyStyle(0, CBS_SORT);
    for (const char* text : {"beta", "Alpha", "gamma", "alphabet"}) combo.AddString(text);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text.str(), "Alpha");
    combo.GetLBText(1, text);
    EXPECT_EQ(text.str(), "alphabet");
    EXPECT_EQ(combo.FindStringExact(-1, "ALPHA"), 0);
    // The sorted rows are Alpha, alphabet, beta, gamma. The search starts after the given row, so
    // 0 finds row 1, while 1 passes rows 2 and 3 and comes round to row 0.
    EXPECT_EQ(combo.FindString(0, "alpha"), 1) << "after the start";
    EXPECT_EQ(combo.FindString(1, "alpha"), 0) << "wraps";
    EXPECT_EQ(combo.FindStringExact(-1, "delta"), CB_ERR);
    combo.SetItemData(2, 7);
    EXPECT_EQ(combo.GetItemData(2), 7u);
    EXPECT_EQ(static_cast<LRESULT>(combo.GetItemData(9)), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(3), 3);
    EXPECT_EQ(combo.GetWindowTextValue().str(), "gamma");
    // Row 3 was selected; removing row 0 shifts gamma, and the selection with it, to row 2.
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCurSel(), 2) << "the selection moves with its item";
}

TEST(ListBox, SelectionFollowsInsertsAndDeletes) {
    CListBox list;
    for (const char* text : {"a", "b", "c", "d"}) list.AddString(text);
    list.SendMessage(LB_SETSEL, TRUE, 1);
    list.SendMessage(LB_SETSEL, TRUE, 3);
    // The selected rows 1 and 3 become 2 and 4, and the caret follows to 4.
    list.InsertString(0, "z");
    EXPECT_EQ(list.GetSel(2), 1);
    EXPECT_EQ(list.GetSel(4), 1);
    EXPECT_EQ(list.GetCurSel(), 4);
    // This removes a selected row, so one selection is left, and row 4 becomes row 3.
    list.DeleteString(2);
    EXPECT_EQ(list.GetSelCount(), 1);
    EXPECT_EQ(list.GetCurSel(), 3);
    // Rows 0 to 2 join row 3, which stays selected, making four.
    list.SendMessage(LB_SELITEMRANGEEX, 0, 2);
    EXPECT_EQ(list.GetSelCount(), 4);
    // Index -1 addresses all the rows at once.
    list.SendMessage(LB_SETSEL, FALSE, -1);
    EXPECT_EQ(list.GetSelCount(), 0);
    EXPECT_EQ(list.SendMessage(LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("Z")), 0) << "wraps to the first";
    EXPECT_EQ(list.SendMessage(LB_SETCOUNT, 5), LB_ERR) << "only a no-data list takes a count";
}

TEST(ListBox, NoDataListKeepsACountAndNoTexts) {
    CListBox list;
    list.SubclassWindow(LBS_NODATA);
    EXPECT_EQ(list.AddString("x"), LB_ERR);
    // The count does not fit in 16 bits, so a narrowed count or top index would show up here.
    list.SendMessage(LB_SETCOUNT, 70000);
    EXPECT_EQ(list.GetCount(), 70000);
    CString text("kept");
    EXPECT_EQ(list.GetText(5, text), LB_ERR);
    EXPECT_EQ(text.str(), "kept");
    EXPECT_EQ(list.SendMessage(LB_SETTOPINDEX, 69999), 0);
    EXPECT_EQ(list.GetTopIndex(), 69999);
}

TEST(Window, NotificationsGoToTheParentAndTimersFireUntilKilled) {
    Parent parent;
    struct Ticking : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER) ids.push_back(static_cast<int>(wParam));
            if (message == WM_TIMER && wParam == 2) KillTimer(2);
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<int> ids;
    } window;
    window.SetParentWnd(&parent);
    window.SetDlgCtrlID(1200);
    window.NotifyParent(CBN_SELENDOK);
    EXPECT_EQ(parent.codes, std::vector<UINT>{CBN_SELENDOK});
    EXPECT_EQ(parent.ids, std::vector<int>{1200});
    EXPECT_EQ(parent.from, std::vector<CWnd*>{&window});

    CManualTimerService& timers = CManualTimerService::Default();
    EXPECT_EQ(window.SetTimer(1, 10), 1u);
    EXPECT_EQ(window.SetTimer(2, 10), 2u);
    // Timer 2 is killed from inside its own handler while FireAll is still running, and still
    // counts as fired this time.
    EXPECT_EQ(timers.FireAll(), 2);
    EXPECT_EQ(timers.FireAll(), 1) << "timer 2 killed itself";
    window.DestroyWindow();
    EXPECT_FALSE(timers.IsRunning(window, 1));
    EXPECT_EQ(window.SetTimer(1, 10), 0u) << "a destroyed window has no timers";
    EXPECT_EQ(window.ids, (std::vector<int>{1, 2, 1}));
}

} // namespace
