/*
 * Moves a dialog's focus to one of its controls, and does nothing when the dialog or the control
 * is absent.
 */
#include "platform/wistram/DialogHelpers.h"

#include "platform/mfc/CDialog.h"

void ReselectControl(CDialog* dialog, int id) {
    if (!dialog) return;
    if (CWnd* control = dialog->GetDlgItem(id)) dialog->GotoDlgCtrl(control);
}
