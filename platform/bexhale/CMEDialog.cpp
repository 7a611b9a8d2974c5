/*
 * Passes macro values between the recorder and a dialog's controls, and keeps the size of
 * resizable dialogs in the registry settings. A size is written when the dialog is destroyed and
 * read back at its next initialisation, under the same key. Without a key neither happens.
 */
#include "platform/bexhale/CMEDialog.h"

#include "platform/bexhale/MacroMessages.h"
#include "platform/wistram/CRegistry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMEDialog, CDialog)
IMPLEMENT_DYNAMIC(CMEResizeDialog, CMEDialog)

namespace {
CString SizeSection(const CString& key) { return "DialogSizes\\" + key; }
} // namespace

bool CMEDialog::GetMacroValue(int id, CString& value) {
    CWnd* control = GetDlgItem(id);
    return control && control->SendMessage(QorMacroItemGetValue(), reinterpret_cast<WPARAM>(&value)) == 1;
}

bool CMEDialog::SetMacroValue(int id, const CString& value) {
    CWnd* control = GetDlgItem(id);
    return control && control->SendMessage(QorMacroItemSetValue(), reinterpret_cast<WPARAM>(&value)) == 1;
}

BOOL CMEResizeDialog::OnInitDialog() {
    const BOOL result = CMEDialog::OnInitDialog();
    // The size before any restore is the lower limit, so it must be taken before SetWindowSize
    // changes it.
    m_minWidth = GetWidth();
    m_minHeight = GetHeight();
    if (!m_sizeKey.IsEmpty()) {
        CAppRegistry registry(SizeSection(m_sizeKey));
        int width = 0, height = 0;
        // Both values must be stored, or the template size stays. A stored width of 10 is raised
        // to m_minWidth.
        if (registry.GetValue("Width", width) && registry.GetValue("Height", height))
            SetWindowSize(std::max(width, m_minWidth), std::max(height, m_minHeight));
    }
    return result;
}

void CMEResizeDialog::OnSize(UINT, int, int) {}

void CMEResizeDialog::OnDestroy() {
    if (m_sizeKey.IsEmpty()) return;
    CAppRegistry registry(SizeSection(m_sizeKey));
    registry.SetValue("Width", GetWidth());
    registry.SetValue("Height", GetHeight());
}
