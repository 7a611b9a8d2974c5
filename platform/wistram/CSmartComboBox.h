#pragma once

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"

// The suite's combo box chain: tool tips (CTTComboBox), owner drawing of
// its own (COwnComboBox), switchable sorting and the edit-field helpers
// (CSmartComboBox), and the drop-down-list variant whose edit field the user
// does not type into (CClosedSmartComboBox). Only what the libraries call is
// here; drawing belongs to the view.
class CTTComboBox : public CComboBox {
    DECLARE_DYNAMIC(CTTComboBox)
public:
    void OnDestroy() {}

    // The wheel moves the selection one entry per notch (delta 120): towards
    // the user (negative delta) down the list, away from the user up; true
    // when the wheel was taken. The view tells the parent of the change.
    BOOL OnMouseWheel(UINT flags, short delta, int x, int y);
    // Plain drawing of an owner-drawn entry: the highlight for a selected
    // one, the window's string as text.
    void DrawItem(DRAWITEMSTRUCT* draw);
};

class COwnComboBox : public CTTComboBox {
    DECLARE_DYNAMIC(COwnComboBox)
public:
    int AddString(const CString& text) { return CComboBox::AddString(text); }
};

class CSmartComboBox : public COwnComboBox {
    DECLARE_DYNAMIC(CSmartComboBox)
public:
    // Sorted adding (CBS_SORT) on or off; items already there stay put.
    void SetSorting(bool sort) { ModifyStyle(sort ? 0 : CBS_SORT, sort ? CBS_SORT : 0); }
    bool IsSorting() const { return (GetStyle() & CBS_SORT) != 0; }

    // Selects the entry (none for -1 or an index outside the list); true
    // when an entry is selected afterwards.
    bool SetSelected(int index);
    // Adds an entry with its data word (in order when sorting); its index.
    int AddComboEntry(const CString& text, DWORD_PTR data);
    // Sorts the entries by text without regard to case, keeping each data
    // word with its text and the selected entry selected.
    void Sort();
    // The reflected CBN_SELENDOK: false, so the parent is notified as well.
    BOOL OnSelendok() { return FALSE; }
};

class CClosedSmartComboBox : public CSmartComboBox {
    DECLARE_DYNAMIC(CClosedSmartComboBox)
};
