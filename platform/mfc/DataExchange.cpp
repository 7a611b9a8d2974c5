/*
 * Moves values between a dialog's variables and its controls, in the direction that
 * m_bSaveAndValidate gives. Loading writes the variable to the control, and saving reads it back.
 * A number that does not parse goes through Fail, which throws, so nothing after it in the same
 * exchange runs.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CUserException.h"
#include "platform/mfc/MessageBox.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

void CDataExchange::Fail(int id) {
    // The focus moves before the throw, as nothing after the throw is reached.
    if (CWnd* control = m_pDlgWnd->GetDlgItem(id)) m_pDlgWnd->GotoDlgCtrl(control);
    CUserException::Throw();
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) { exchange->m_pDlgWnd->Bind(id, control); }

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    CDialog& dialog = *exchange->m_pDlgWnd;
    if (!exchange->m_bSaveAndValidate) {
        dialog.SetDlgItemText(id, CString::Formatted("%d", value));
        return;
    }
    CString text = dialog.GetDlgItemText(id);
    text.Trim(" \t");
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.GetString(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end at the x. Empty text
    // also leaves end at the terminator and needs its own test. The INT limits matter where long
    // is wider than int.
    if (text.IsEmpty() || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONERROR);
        exchange->Fail(id);
    }
    value = static_cast<int>(number);
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    if (exchange->m_bSaveAndValidate) value = exchange->m_pDlgWnd->GetDlgItemText(id);
    else exchange->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_CBString(CDataExchange* exchange, int id, CString& value) {
    CWnd* control = exchange->m_pDlgWnd->GetDlgItem(id);
    if (!control) return;
    if (exchange->m_bSaveAndValidate) {
        value = control->GetWindowTextValue();
        return;
    }
    auto* combo = dynamic_cast<CComboBox*>(control);
    // A control that is no combo box and a combo without a match both give -1, and both then just
    // receive the text.
    const int index = combo ? combo->FindString(-1, value) : -1;
    if (index >= 0) combo->SetCurSel(index);
    else control->SetWindowText(value);
}
