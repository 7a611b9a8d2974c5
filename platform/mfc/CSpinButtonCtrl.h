#pragma once

#include "platform/mfc/CWnd.h"

// The up-down control of a dialog: arrows that step the whole number in its
// buddy window (the control before it in the dialog) within its range.
// UDM_SETRANGE takes the upper bound in the low word of lParam and the lower
// bound in the high word, as the API does.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    void SetRange(int lower, int upper) {
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    CWnd* GetBuddy() const { return m_buddy; }
    void SetBuddy(CWnd* buddy) { m_buddy = buddy; }
    // The user's click on an arrow (steps of +1 or -1): the buddy's number
    // (the lower bound when it holds none) moves by the steps within the
    // range. False when the control is hidden, greyed or has no buddy.
    bool Step(int steps);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_lower = 0;
    int m_upper = 100;
    CWnd* m_buddy = nullptr;
};
