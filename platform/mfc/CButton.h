#pragma once

#include "platform/mfc/CWnd.h"

// A push button, default button, check box or group box, told apart by its
// style (BS_). A click on an enabled button sends BN_CLICKED to the parent;
// a check box toggles its check first.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const { return m_check; }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    bool IsCheckBox() const { return (GetStyle() & 0xF) == BS_AUTOCHECKBOX; }
    bool IsRadioButton() const { return (GetStyle() & 0xF) == BS_AUTORADIOBUTTON; }
    // The user's click: false when the button is hidden or greyed.
    bool Click();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_check = BST_UNCHECKED;
};

// A label.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};
