/*
 * Gives the grid combo boxes their run-time classes and entry helpers; sorting goes through
 * SortComboEntries, which CSmartComboBox uses too.
 */
#include "platform/wistram/CSmartComboBoxOG.h"

IMPLEMENT_DYNAMIC(CGridComboBox, CGXComboBoxWnd)
IMPLEMENT_DYNAMIC(CSmartComboBoxOG, CGridComboBox)
IMPLEMENT_DYNAMIC(CClosedSmartComboBoxOG, CSmartComboBoxOG)

int CSmartComboBoxOG::AddComboEntry(const CString& text, DWORD_PTR data) {
    const int index = AddString(text);
    // A negative index means the add failed, so there is no entry to take the data.
    if (index >= 0) SetItemData(index, data);
    return index;
}

void CSmartComboBoxOG::Sort() { SortComboEntries(*this); }
