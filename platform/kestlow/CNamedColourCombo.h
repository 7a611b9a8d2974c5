#pragma once

#include "platform/mfc/CComboBox.h"

// A drop-down list of the named colours, each shown with spaces between the
// words of its name ("Dark Green" for DarkGreen). Choosing a colour sends
// the registered message "NamedColourCombo_ChangeColour" to the combo's
// dialog (wParam the combo's id, lParam the combo).
class CNamedColourCombo : public CComboBox {
    DECLARE_DYNAMIC(CNamedColourCombo)
public:
    // Fills the list and selects the colour of the name (written with or
    // without spaces, exact letter case); a name the list lacks selects
    // nothing.
    void Fill(const CString& name);

    // The name as the list shows it.
    static CString SpacedName(const CString& name);
    static int GetNameCount();
    static const char* GetName(int index);

    bool OnReflectedNotify(UINT code) override;
};
