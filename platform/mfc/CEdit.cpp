/*
 * Carries out the edit field's messages: a new text or a read-only change arrives here, and other
 * messages pass on to CWnd.
 */
#include "platform/mfc/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        const CString& text = *reinterpret_cast<const CString*>(lParam);
        // The base call stores the text; CEdit's own version would send WM_SETTEXT again without
        // end.
        CWnd::SetWindowTextA(text);
        NotifyParent(EN_CHANGE);
        return TRUE;
    }
    case EM_SETREADONLY:
        ModifyStyleShown(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CEdit::UserEdit(const CString& text) {
    if (IsReadOnly() || !IsWindowVisible() || !IsWindowEnabled()) return;
    SetWindowText(text);
}
