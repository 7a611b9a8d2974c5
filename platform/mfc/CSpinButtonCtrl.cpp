/*
 * Steps the number shown in a buddy window, keeping it within the bounds that UDM_SETRANGE stores.
 */
#include "platform/mfc/CSpinButtonCtrl.h"

#include "platform/mfc/CEdit.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

bool CSpinButtonCtrl::Step(int steps) {
    if (!m_buddy || !IsWindowVisible() || !IsWindowEnabled()) return false;
    const CString& text = m_buddy->GetWindowTextValue();
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    // The parse must reach the end of the text: "12a" or an empty text is no number and is
    // replaced by the low bound, with no step added.
    const bool number = !text.IsEmpty() && end && *end == '\0';
    // The bounds may be stored in either order, but clamp needs the smaller first. With bounds 10
    // and 0, value 9 and 3 steps give 10.
    const int low = std::min(m_lower, m_upper), high = std::max(m_lower, m_upper);
    const long next = number ? std::clamp<long>(value + steps, low, high) : low;
    const CString shown = CString::Formatted("%ld", next);
    if (auto* edit = dynamic_cast<CEdit*>(m_buddy)) edit->SetWindowText(shown);
    else m_buddy->SetWindowText(shown);
    return true;
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETRANGE:
        // Signed 16-bit bounds, as the API reads them.
        m_upper = static_cast<short>(LOWORD(static_cast<WPARAM>(lParam)));
        m_lower = static_cast<short>(HIWORD(static_cast<WPARAM>(lParam)));
        return 0;
    case UDM_GETRANGE:
        // Packed as UDM_SETRANGE takes it, upper bound in the low word; -1 travels as 0xFFFF.
        return MAKELPARAM(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower));
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
