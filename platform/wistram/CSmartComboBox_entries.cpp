/*
 * Moves a combo box's selection by the wheel, draws its entries, and adds and sorts entries
 * together with their data words. Sorting is a free function on CComboBox, so that the grid combo
 * boxes can share it; it copies the entries out, sorts the copies and fills the list again.
 */
#include "platform/wistram/CSmartComboBox.h"
#include "platform/wistram/CSmartComboBoxOG.h"

#include <algorithm>
#include <vector>

BOOL CTTComboBox::OnMouseWheel(UINT, short delta, int, int) {
    const int count = GetCount();
    if (count == 0) return FALSE;
    // A delta below 120 still moves one entry, and -240 moves two.
    const int notches = std::max(1, std::abs(static_cast<int>(delta)) / 120);
    const int current = GetCurSel();
    // The selection stops at either end. With nothing selected current is -1, so one notch in
    // either direction selects entry 0.
    const int next = delta < 0 ? std::min(count - 1, current + notches) : std::max(0, current - notches);
    if (next != current) SetCurSel(next);
    return TRUE;
}

void CTTComboBox::DrawItem(DRAWITEMSTRUCT* draw) {
    // Windows passes an itemID of -1 when there is no entry to draw; the field is unsigned, hence
    // the cast.
    if (!draw || !draw->hDC || static_cast<int>(draw->itemID) < 0) return;
    CDC& dc = *draw->hDC;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    dc.FillSolidRect(draw->rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    CString text;
    GetLBText(static_cast<int>(draw->itemID), text);
    dc.DrawText(text, draw->rcItem, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

bool CSmartComboBox::SetSelected(int index) { return SetCurSel(index) >= 0; }

int CSmartComboBox::AddComboEntry(const CString& text, DWORD_PTR data) {
    const int index = AddString(text);
    if (index >= 0) SetItemData(index, data);
    return index;
}

void CSmartComboBox::Sort() { SortComboEntries(*this); }

void SortComboEntries(CComboBox& combo) {
    struct Entry {
        CString text;
        DWORD_PTR data;
        bool selected;
    };
    std::vector<Entry> entries;
    const int selection = combo.GetCurSel();
    for (int i = 0; i < combo.GetCount(); ++i) {
        // The selection is kept as a mark on the entry, because its index changes with sorting and
        // ResetContent clears it.
        Entry entry{CString(), combo.GetItemData(i), i == selection};
        combo.GetLBText(i, entry.text);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.text.CompareNoCase(b.text.str()) < 0; });
    const DWORD style = combo.GetStyle();
    // With CBS_SORT off AddString appends, so the entries stay in the order sorted here, and equal
    // texts in their earlier order.
    combo.ModifyStyle(CBS_SORT, 0);
    combo.ResetContent();
    for (const Entry& entry : entries) {
        const int index = combo.AddString(entry.text);
        combo.SetItemData(index, entry.data);
        if (entry.selected) combo.SetCurSel(index);
    }
    // Puts CBS_SORT back only if it was set before; otherwise the mask is 0 and nothing is added.
    combo.ModifyStyle(0, style & CBS_SORT);
}
