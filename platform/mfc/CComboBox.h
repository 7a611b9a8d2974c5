#pragma once

#include "platform/mfc/CWnd.h"

#include <vector>

// A drop-down list with an edit field. Items are texts with a data word;
// with CBS_SORT new texts go in order without regard to case, else at the
// end. The CB_ messages and the member functions act on the same state.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int AddString(const CString& text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(text))); }
    int InsertString(int index, const CString& text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), Text(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const;
    int GetCurSel() const { return m_curSel; }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // CB_ERR for an index outside the items, text unchanged.
    int GetLBText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // Searches after start (-1: from the first item), wrapping round; the
    // whole text (Exact) or its beginning, without regard to case. CB_ERR
    // when none.
    int FindStringExact(int start, const CString& text) const { return Search(start, text, true); }
    int FindString(int start, const CString& text) const { return Search(start, text, false); }
    int GetTopIndex() const { return m_topIndex; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    static LPARAM Text(const CString& text) { return reinterpret_cast<LPARAM>(&text); }

private:
    struct Item {
        CString text;
        DWORD_PTR data = 0;
    };
    int Search(int start, const CString& text, bool exact) const;
    int Insert(int index, const CString& text, bool add);

    std::vector<Item> m_items;
    int m_curSel = -1;
    int m_topIndex = 0;

public:
    // A dialog takes the window over with this object (DDX_Control).
    virtual void PreSubclassWindow() {}
    // Whether the list is dropped down (CB_GETDROPPEDSTATE); the view sets it.
    bool GetDroppedState() const { return m_dropped; }
    void SetDroppedState(bool dropped) { m_dropped = dropped; }
    int GetItemHeight() const { return m_itemHeight; }

private:
    bool m_dropped = false;
    int m_itemHeight = 16;
};
