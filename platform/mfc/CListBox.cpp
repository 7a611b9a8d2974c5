/*
 * Keeps the list box's items, selection, caret and top index in the object and answers the LB_
 * messages from them. The header's wrappers send messages that end in DefWindowProc, which changes
 * the state itself or through Insert, Delete and SetSel, then reports the change with NotifyPeer.
 * When texts are kept, m_items and m_count must change together. In no-data mode m_items stays
 * empty, so bounds tests there must use m_count.
 */
#include "platform/mfc/CListBox.h"

#include <algorithm>
#include <string_view>

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

void CListBox::SubclassWindow(DWORD style) {
    ModifyStyle(0, style);
    PreSubclassWindow();
}

// Asks through messages instead of reading m_items, so that an owner's message map can supply the
// text in no-data mode. The first message sizes the buffer, with one more byte for the closing
// zero.
int CListBox::GetText(int index, CString& text) {
    const LRESULT length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return static_cast<int>(LB_ERR);
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (copied < 0) return static_cast<int>(LB_ERR);
    text = CString(buffer.data());
    return text.GetLength();
}

DWORD_PTR CListBox::GetItemData(int index) const {
    // Tests against m_items, so in no-data mode each index gives LB_ERR. A stored data word of -1
    // looks the same as that error.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return static_cast<DWORD_PTR>(LB_ERR);
    return m_items[static_cast<std::size_t>(index)].data;
}

int CListBox::Insert(int index, const char* text) {
    if (IsNoData()) return static_cast<int>(LB_ERR);
    // An index outside 0 to m_count appends, which is how the -1 from SortedPlace works: with
    // three items, -1 and 7 both become 3.
    if (index < 0 || index > m_count) index = m_count;
    m_items.insert(m_items.begin() + index, Item{CString(text), 0});
    ++m_count;
    // Selections and the caret after the new item move down with it.
    std::set<int> moved;
    // Inserting at 1 while 0, 1 and 3 are selected leaves 0, 2 and 4 selected. A new set is built
    // because the keys of a set cannot be changed in place.
    for (int selected : m_selected) moved.insert(selected >= index ? selected + 1 : selected);
    m_selected.swap(moved);
    // A caret of -1 stays -1, since index is at least 0 here.
    if (m_caret >= index) ++m_caret;
    NotifyPeer(WindowChange::kItemInserted, index);
    return index;
}

int CListBox::SortedPlace(const char* text) const {
    // With LBS_SORT a text added goes after every text not greater than it,
    // without regard to case; else at the end.
    if (!(GetStyle() & LBS_SORT) || IsNoData()) return -1;
    // The binary search needs the items to be in this order already, and LB_INSERTSTRING puts a
    // text where it is told without checking. Adding "banana" to "apple", "Banana", "cherry" gives
    // 2, after its equal.
    auto it = std::upper_bound(m_items.begin(), m_items.end(), std::string_view(text),
                               [](std::string_view t, const Item& item) { return item.text.CompareNoCase(t) > 0; });
    return static_cast<int>(it - m_items.begin());
}

int CListBox::Delete(int index) {
    if (IsNoData() || index < 0 || index >= m_count) return static_cast<int>(LB_ERR);
    m_items.erase(m_items.begin() + index);
    --m_count;
    std::set<int> moved;
    // Deleting item 1 while 0, 1 and 3 are selected leaves 0 and 2 selected.
    for (int selected : m_selected)
        if (selected != index) moved.insert(selected > index ? selected - 1 : selected);
    m_selected.swap(moved);
    // The caret does not pass to a neighbour when its own item goes; there is none until it is set
    // again.
    if (m_caret == index) m_caret = -1;
    else if (m_caret > index) --m_caret;
    NotifyPeer(WindowChange::kItems);
    return m_count;
}

LRESULT CListBox::SetSel(bool select, int index) {
    // An index of -1 means every item and leaves the caret where it was. A single index takes the
    // caret even when it is being deselected.
    if (index == -1) {
        if (select)
            for (int i = 0; i < m_count; ++i) m_selected.insert(i);
        else
            m_selected.clear();
    } else {
        if (index < 0 || index >= m_count) return LB_ERR;
        if (select) m_selected.insert(index);
        else m_selected.erase(index);
        m_caret = index;
    }
    NotifyPeer(WindowChange::kSelection, index);
    return 0;
}

int CListBox::FindText(int start, const char* text, bool exact) {
    if (m_count == 0 || IsNoData()) return static_cast<int>(LB_ERR);
    const std::string_view wanted(text);
    // The search begins after start and wraps round, so the start item is tried last: with four
    // items and start 2 the order is 3, 0, 1, 2. A start outside the items, such as -1, begins at
    // item 0.
    const int first = (start < 0 || start >= m_count) ? 0 : start + 1;
    for (int step = 0; step < m_count; ++step) {
        const int index = (first + step) % m_count;
        const CString& item = m_items[static_cast<std::size_t>(index)].text;
        // Without exact, an item matches when it begins with the wanted text, so an empty text
        // matches the first item tried.
        const bool equal = exact ? item.CompareNoCase(wanted) == 0
                                 : item.GetLength() >= static_cast<int>(wanted.size()) &&
                                       item.Left(static_cast<int>(wanted.size())).CompareNoCase(wanted) == 0;
        if (equal) return index;
    }
    return static_cast<int>(LB_ERR);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The index travels in an unsigned word; going through the signed type brings -1 back as -1.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // False for every index in no-data mode, so the text and LB_SETITEMDATA cases below then
    // answer LB_ERR.
    const bool hasText = !IsNoData() && index >= 0 && index < m_count;
    switch (message) {
    case LB_ADDSTRING:
        return Insert(SortedPlace(reinterpret_cast<const char*>(lParam)), reinterpret_cast<const char*>(lParam));
    case LB_INSERTSTRING:
        return Insert(index, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING:
        return Delete(index);
    case LB_RESETCONTENT:
        m_items.clear();
        m_count = 0;
        m_selected.clear();
        m_caret = -1;
        m_topIndex = 0;
        NotifyPeer(WindowChange::kItems);
        return 0;
    case LB_SETCOUNT:
        // Where texts are kept the count follows m_items, so it may be set from outside only in
        // no-data mode.
        if (!IsNoData()) return LB_ERR;
        m_count = index < 0 ? 0 : index;
        m_selected.clear();
        m_caret = -1;
        m_topIndex = 0;
        NotifyPeer(WindowChange::kItems);
        return 0;
    case LB_GETCOUNT:
        return m_count;
    case LB_GETTEXTLEN:
        return hasText ? m_items[static_cast<std::size_t>(index)].text.GetLength() : LB_ERR;
    case LB_GETTEXT: {
        if (!hasText) return LB_ERR;
        const CString& text = m_items[static_cast<std::size_t>(index)].text;
        // The message carries no buffer size: the caller must provide the LB_GETTEXTLEN result
        // plus one byte.
        std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
        return text.GetLength();
    }
    case LB_GETITEMDATA:
        return static_cast<LRESULT>(GetItemData(index));
    case LB_SETITEMDATA:
        if (!hasText) return LB_ERR;
        m_items[static_cast<std::size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
        return 0;
    case LB_SETSEL:
        // This message has the select flag in wParam and the item in lParam, so the index worked
        // out above does not apply.
        return SetSel(wParam != 0, static_cast<int>(lParam));
    case LB_SELITEMRANGEEX: {
        // From wParam to lParam, both included; selects when wParam is the
        // smaller, deselects otherwise.
        const int from = static_cast<int>(static_cast<std::intptr_t>(wParam));
        const int to = static_cast<int>(lParam);
        const bool select = from <= to;
        // Indexes outside the items are skipped: with five items, from 8 to 2 deselects 2, 3 and
        // 4. The caret does not move.
        for (int i = std::min(from, to); i <= std::max(from, to); ++i)
            if (i >= 0 && i < m_count) {
                if (select) m_selected.insert(i);
                else m_selected.erase(i);
            }
        NotifyPeer(WindowChange::kSelection);
        return 0;
    }
    case LB_SETCURSEL:
        // An index outside the items still clears the selection and the caret, although the answer
        // is LB_ERR.
        m_selected.clear();
        m_caret = (index >= 0 && index < m_count) ? index : -1;
        if (m_caret >= 0) m_selected.insert(m_caret);
        NotifyPeer(WindowChange::kSelection, m_caret);
        return m_caret >= 0 ? m_caret : LB_ERR;
    case LB_GETCURSEL:
        return m_caret >= 0 ? m_caret : LB_ERR;
    case LB_GETSEL:
        return (index >= 0 && index < m_count) ? GetSel(index) : LB_ERR;
    case LB_GETSELCOUNT:
        return GetSelCount();
    case LB_SETCARETINDEX:
        if (index < 0 || index >= m_count) return LB_ERR;
        m_caret = index;
        NotifyPeer(WindowChange::kSelection, index);
        return 0;
    case LB_GETCARETINDEX:
        return m_caret;
    case LB_GETTOPINDEX:
        return m_topIndex;
    case LB_SETTOPINDEX:
        if (index < 0 || index >= m_count) return LB_ERR;
        m_topIndex = index;
        NotifyPeer(WindowChange::kTopIndex, index);
        return 0;
    case LB_SETITEMHEIGHT:
        m_itemHeight = static_cast<int>(lParam) > 0 ? static_cast<int>(lParam) : m_itemHeight;
        return 0;
    case LB_GETITEMHEIGHT:
        return m_itemHeight;
    case LB_FINDSTRING:
        return FindText(index, reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return FindText(index, reinterpret_cast<const char*>(lParam), true);
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
