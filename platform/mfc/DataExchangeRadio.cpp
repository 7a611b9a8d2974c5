/*
 * Converts between the checked button of a radio group and its zero-based place in the list that
 * GetRadioGroup returns.
 */
#include "platform/mfc/CDialog.h"
#include "platform/mfc/DataExchange.h"

void DDX_Radio(CDataExchange* exchange, int firstId, int& value) {
    CDialog& dialog = *exchange->m_pDlgWnd;
    const std::vector<int> group = dialog.GetRadioGroup(firstId);
    if (exchange->m_bSaveAndValidate) {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (dialog.IsDlgButtonChecked(group[i]) == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    // A value that matches no place, such as -1, unchecks the whole group.
    for (std::size_t i = 0; i < group.size(); ++i)
        dialog.CheckDlgButton(group[i], static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}
