#pragma once

#include "platform/grid/CGXControl.h"

// The suite's combo boxes as grid cells: the combo box window and the grid
// control side in one object. CGridComboBox adds texts and answers the
// grid's reset; CSmartComboBoxOG brings the sorting and entry helpers of
// CSmartComboBox; CClosedSmartComboBoxOG is the drop-down-list variant.
class CGridComboBox : public CGXComboBoxWnd, public CGXStatic {
    DECLARE_DYNAMIC(CGridComboBox)
public:
    int AddString(const CString& text) { return CComboBox::AddString(text); }
    void OnDestroy() {}

    UINT GetOGid() const override { return GX_IDS_CTRL_CBS_DROPDOWNLIST; }
    CRuntimeClass* GetControlRuntimeClass() const override { return GetRuntimeClass(); }
    CComboBox* GetComboWindow() override { return this; }
    void Reset() override { ResetContent(); }
};

class CSmartComboBoxOG : public CGridComboBox {
    DECLARE_DYNAMIC(CSmartComboBoxOG)
public:
    void SetSorting(bool sort) { ModifyStyle(sort ? 0 : CBS_SORT, sort ? CBS_SORT : 0); }
    bool IsSorting() const { return (GetStyle() & CBS_SORT) != 0; }
    bool SetSelected(int index) { return SetCurSel(index) >= 0; }
    int AddComboEntry(const CString& text, DWORD_PTR data);
    void Sort();
};

class CClosedSmartComboBoxOG : public CSmartComboBoxOG {
    DECLARE_DYNAMIC(CClosedSmartComboBoxOG)
};

// Sorts a combo's entries by text without regard to case, keeping each data
// word with its text and the selected entry selected.
void SortComboEntries(CComboBox& combo);
