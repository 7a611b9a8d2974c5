#pragma once

#include "platform/mfc/CEdit.h"

// An edit field for a number. When the user changes its value the parent
// gets notification kValueChanging (5) as the value changes and
// kValueChanged (9) when the user leaves the field or presses Enter with a
// value other than the last one committed. Values set by the program notify
// nothing of the kind.
class CFormatEdit : public CEdit {
    DECLARE_DYNAMIC(CFormatEdit)
public:
    static constexpr UINT kValueChanging = 5;
    static constexpr UINT kValueChanged = 9;

    void SetIntValue(int value);
    // The number in the field; 0 when it holds none.
    double GetValue() const;

    void UserEdit(const CString& text) override;
    void UserCommit() override;

private:
    double m_committed = 0;
};
