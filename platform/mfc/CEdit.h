#pragma once

#include "platform/mfc/CWnd.h"

// A one-line edit field. Its text is the window text; setting it, by the
// program or by the user, sends EN_CHANGE to the parent as the edit control
// of the API does (handlers that set the text themselves guard against
// their own notification).
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetWindowTextA(const CString& text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&text)); }
    void SetWindowText(const CString& text) { SetWindowTextA(text); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }

    // What the user does in the field: types a new text (ignored while the
    // field is read-only, hidden or greyed), and leaves it or presses Enter.
    virtual void UserEdit(const CString& text);
    virtual void UserCommit() {}

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
