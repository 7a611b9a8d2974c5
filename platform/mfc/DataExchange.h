#pragma once

#include "platform/mfc/CString.h"

class CDialog;
class CWnd;

// One data exchange between a dialog's members and its controls. A value
// that does not convert is reported to the user and fails the exchange
// (UpdateData returns false).
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    // Reports the failure of the control's value and stops the exchange.
    [[noreturn]] void Fail(int id);

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// The window text of the control as a whole number (blanks around it are
// allowed) or as it stands.
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDX_Text(CDataExchange* exchange, int id, CString& value);
// A combo's text: saving reads the edit field; loading selects the first
// entry that begins with the value, or only sets the text when none does.
void DDX_CBString(CDataExchange* exchange, int id, CString& value);
// The index of the checked button in the radio group that begins with the
// control (-1 when none is checked); loading checks that button only.
void DDX_Radio(CDataExchange* exchange, int firstId, int& value);
