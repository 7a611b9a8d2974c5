/*
 * Turns a user's click into a change of the check and a BN_CLICKED to the parent, and keeps the
 * check state behind BM_GETCHECK and BM_SETCHECK.
 */
#include "platform/mfc/CButton.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

bool CButton::Click() {
    if (!IsWindowVisible() || !IsWindowEnabled()) return false;
    if (IsCheckBox()) SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (IsRadioButton()) SetCheck(BST_CHECKED);
    // Sent after the check has changed, so the parent's handler reads the new state.
    NotifyParent(BN_CLICKED);
    return true;
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        m_check = static_cast<int>(wParam);
        NotifyPeer(WindowChange::kSelection);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
