#pragma once

#include "platform/mfc/CComboBox.h"

// The suite's combo box chain: tool tips (CTTComboBox), owner drawing of
// its own (COwnComboBox), switchable sorting and the edit-field helpers
// (CSmartComboBox), and the drop-down-list variant whose edit field the user
// does not type into (CClosedSmartComboBox). Only what the libraries call is
// here; drawing belongs to the view.
class CTTComboBox : public CComboBox {
    DECLARE_DYNAMIC(CTTComboBox)
public:
    void OnDestroy() {}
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
};

class CClosedSmartComboBox : public CSmartComboBox {
    DECLARE_DYNAMIC(CClosedSmartComboBox)
};
