/*
 * Keeps the items, selection and scroll position of a combo box and serves them through
 * DefWindowProc. Member functions that change the items or the selection send the matching
 * message, so both ways in run the same code, while simple queries read the state directly.
 * Changes to the items, the selection or the top index are followed by NotifyPeer, once the state
 * is already new.
 */
#include "platform/mfc/CComboBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// Texts cross the CB_ messages as CString pointers in lParam (CB_GETLBTEXT
// as a CString to fill), which keeps the messages free of buffer sizes.

int CComboBox::GetCount() const { return static_cast<int>(m_items.size()); }

int CComboBox::GetLBText(int index, CString& text) const {
    if (index < 0 || index >= GetCount()) return static_cast<int>(CB_ERR);
    text = m_items[static_cast<std::size_t>(index)].text;
    return text.GetLength();
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) return static_cast<DWORD_PTR>(CB_ERR);
    return m_items[static_cast<std::size_t>(index)].data;
}

int CComboBox::Search(int start, const CString& text, bool exact) const {
    const int count = GetCount();
    if (count == 0) return static_cast<int>(CB_ERR);
    // The item at start is tried last: with 4 items and start 1 the order is 2, 3, 0, 1. A start
    // outside the items begins at item 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const CString& item = m_items[static_cast<std::size_t>(index)].text;
        // An empty text is the beginning of every item, so the inexact search then returns the
        // first one tried.
        const bool equal = exact ? item.CompareNoCase(text.str()) == 0
                                 : item.GetLength() >= text.GetLength() && item.Left(text.GetLength()).CompareNoCase(text.str()) == 0;
        if (equal) return index;
    }
    return static_cast<int>(CB_ERR);
}

int CComboBox::Insert(int index, const CString& text, bool add) {
    // CB_INSERTSTRING puts the text where it is told, sorted or not.
    const bool sorted = add && (GetStyle() & CBS_SORT);
    // An index outside the list, such as the -1 that CB_ADDSTRING passes, means the end.
    if (index < 0 || index > GetCount()) index = GetCount();
    if (sorted) {
        // A text goes after its equals: "b" added to "A", "B", "C" gets index 2. The binary search
        // presumes that the items are already in this order.
        auto it = std::upper_bound(m_items.begin(), m_items.end(), text,
                                   [](const CString& t, const Item& item) { return t.CompareNoCase(item.text.str()) < 0; });
        index = static_cast<int>(it - m_items.begin());
    }
    m_items.insert(m_items.begin() + index, Item{text, 0});
    // Keeps the selection on the same item: with item 2 selected, an insertion at 2 makes it 3. No
    // selection stays -1, because index is never negative here.
    if (m_curSel >= index) ++m_curSel;
    NotifyPeer(WindowChange::kItemInserted, index);
    return index;
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A negative index was widened to a large unsigned WPARAM by the sender; going back through
    // the signed type restores the -1.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool inRange = index >= 0 && index < GetCount();
    switch (message) {
    case CB_ADDSTRING:
        return Insert(-1, *reinterpret_cast<const CString*>(lParam), true);
    case CB_INSERTSTRING:
        return Insert(index, *reinterpret_cast<const CString*>(lParam), false);
    case CB_DELETESTRING:
        if (!inRange) return CB_ERR;
        m_items.erase(m_items.begin() + index);
        // Removing the selected item leaves no selection, and removing one before it moves the
        // index down by one. The window text is not changed here.
        if (m_curSel == index) m_curSel = -1;
        else if (m_curSel > index) --m_curSel;
        NotifyPeer(WindowChange::kItems);
        return GetCount();
    case CB_RESETCONTENT:
        m_items.clear();
        m_curSel = -1;
        m_topIndex = 0;
        NotifyPeer(WindowChange::kItems);
        return 0;
    case CB_GETCOUNT:
        return GetCount();
    case CB_GETCURSEL:
        return m_curSel;
    case CB_SETCURSEL:
        // An index outside the items, -1 included, clears both the selection and the text, and the
        // answer is then CB_ERR.
        m_curSel = inRange ? index : -1;
        SetWindowTextA(inRange ? m_items[static_cast<std::size_t>(index)].text : CString());
        NotifyPeer(WindowChange::kSelection, m_curSel);
        return inRange ? index : CB_ERR;
    case CB_GETLBTEXT:
        return GetLBText(index, *reinterpret_cast<CString*>(lParam));
    case CB_GETLBTEXTLEN:
        return inRange ? m_items[static_cast<std::size_t>(index)].text.GetLength() : CB_ERR;
    case CB_GETITEMDATA:
        return static_cast<LRESULT>(GetItemData(index));
    case CB_SETITEMDATA:
        if (!inRange) return CB_ERR;
        m_items[static_cast<std::size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
        return 0;
    case CB_FINDSTRING:
        return Search(index, *reinterpret_cast<const CString*>(lParam), false);
    case CB_FINDSTRINGEXACT:
        return Search(index, *reinterpret_cast<const CString*>(lParam), true);
    case CB_GETTOPINDEX:
        return m_topIndex;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_SETITEMHEIGHT:
        // A height of zero or less is ignored, though the answer is still 0.
        if (lParam > 0) m_itemHeight = static_cast<int>(lParam);
        return 0;
    case CB_SETTOPINDEX:
        if (!inRange) return CB_ERR;
        m_topIndex = index;
        NotifyPeer(WindowChange::kTopIndex, index);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
