/*
 * Moves the two import options between the settings section and the option record that the dialog
 * shares with the reader. The constructor loads them, so the dialog starts with the stored
 * choices.
 */
#include "protelimport/entry/CCreateProtelPcbDialog.h"

#include "platform/wistram/CRegistry.h"

IMPLEMENT_DYNAMIC(CCreateProtelPcbDialog, CCreateAlienPcbDialog)

CCreateProtelPcbDialog::CCreateProtelPcbDialog(const CString& designName, UINT titleId, const CString& path,
                                               CWnd* parent)
    : CCreateAlienPcbDialog(designName, titleId, path, parent) {
    LoadSettings();
}

void CCreateProtelPcbDialog::LoadSettings() {
    const CAppRegistry section(kSection);
    int value = 0;
    // Any number but 0 means on; an absent value leaves the option as it was.
    if (section.GetValue("ImportNoNetAsCopper", value)) m_options->importNoNetAsCopper = value != 0;
    if (section.GetValue("RepourTemplates", value)) m_options->repourTemplates = value != 0;
}

void CCreateProtelPcbDialog::SaveSettings() {
    CAppRegistry section(kSection);
    section.SetValue("ImportNoNetAsCopper", m_options->importNoNetAsCopper ? 1 : 0);
    section.SetValue("RepourTemplates", m_options->repourTemplates ? 1 : 0);
}
