/*
 * Passes text and flags to AfxMessageBox; the help id is not used.
 */
#include "platform/wistram/CAppMessageBox.h"

#include "platform/mfc/MessageBox.h"

int CAppMessageBox::Show(const CString& text, UINT type, UINT) {
    return AfxMessageBox(text, type);
}
