#pragma once

#include "platform/mfc/CWnd.h"

#include <set>
#include <vector>

// A list of texts with data words and a multiple selection (every list box
// here selects like LBS_EXTENDEDSEL). With the no-data style (LBS_NODATA,
// set before SubclassWindow) the list keeps no texts: LB_SETCOUNT tells it
// how many items there are and LB_GETTEXT is for the owner's message map to
// answer. Texts cross the LB_ messages as zero-terminated buffers, as in the
// Windows API.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    // Takes the window over with its style: PreSubclassWindow runs first.
    void SubclassWindow(DWORD style);
    virtual void PreSubclassWindow() {}

    int AddString(const CString& text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(text))); }
    int InsertString(int index, const CString& text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return m_count; }
    // The text through LB_GETTEXTLEN and LB_GETTEXT; LB_ERR, text unchanged,
    // for an index outside the items.
    int GetText(int index, CString& text);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The caret item (the one last selected), LB_ERR when none.
    int GetCurSel() { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int GetSel(int index) const { return m_selected.count(index) ? 1 : 0; }
    int GetSelCount() const { return static_cast<int>(m_selected.size()); }
    const std::set<int>& GetSelectedItems() const { return m_selected; }
    int GetTopIndex() const { return m_topIndex; }
    int GetItemHeight() const { return m_itemHeight; }

    // The vertical scroll bar's 32-bit track position while the thumb is
    // dragged (GetScrollInfo with SIF_TRACKPOS); the view sets it.
    int GetScrollTrackPos() const { return m_trackPos; }
    void SetScrollTrackPos(int position) { m_trackPos = position; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    static LPARAM Text(const CString& text) { return reinterpret_cast<LPARAM>(text.GetString()); }
    bool IsNoData() const { return (GetStyle() & LBS_NODATA) != 0; }

private:
    struct Item {
        CString text;
        DWORD_PTR data = 0;
    };
    int Insert(int index, const char* text);
    int Delete(int index);
    LRESULT SetSel(bool select, int index);
    int FindText(int start, const char* text, bool exact);
    int SortedPlace(const char* text) const;

    std::vector<Item> m_items; // empty in no-data mode
    int m_count = 0;
    std::set<int> m_selected;
    int m_caret = -1;
    int m_topIndex = 0;
    int m_itemHeight = 16;
    int m_trackPos = 0;
};
