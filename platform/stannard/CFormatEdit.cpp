/*
 * Turns the field's text into a number and tells the parent when the user changes it. GetValue
 * parses the text anew at each call; m_committed holds the value that UserCommit compares against.
 */
#include "platform/stannard/CFormatEdit.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CFormatEdit, CEdit)

void CFormatEdit::SetIntValue(int value) {
    SetWindowText(CString::Formatted("%d", value));
    m_committed = value;
}

double CFormatEdit::GetValue() const {
    CString text = GetWindowTextValue();
    text.Trim();
    char* end = nullptr;
    const double value = std::strtod(text.GetString(), &end);
    // Text left over after the number makes the whole field count as 0.
    return (text.IsEmpty() || *end != '\0') ? 0.0 : value;
}

void CFormatEdit::UserEdit(const CString& text) {
    const double before = GetValue();
    const CString was = GetWindowTextValue();
    CEdit::UserEdit(text);
    if (GetWindowTextValue() != was && GetValue() != before) NotifyParent(kValueChanging);
}

void CFormatEdit::UserCommit() {
    if (IsReadOnly() || GetValue() == m_committed) return;
    m_committed = GetValue();
    NotifyParent(kValueChanged);
}
