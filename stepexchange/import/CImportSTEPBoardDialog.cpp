/*
 * Carries the plane choice between the settings, the radio group and the importer. Choices that
 * are loaded or picked pass through one range check in SetFaceChoice.
 */
#include "stepexchange/import/CImportSTEPBoardDialog.h"

#include "stepexchange/TovebrandStrings.h"
#include "platform/wistram/CRegistry.h"

IMPLEMENT_DYNAMIC(CImportSTEPBoardDialog, CImportDesignDataDialog)

CImportSTEPBoardDialog::CImportSTEPBoardDialog(int* result)
    : CImportDesignDataDialog(IDD_IMPORT_STEP_BOARD), m_result(result) {
    RegisterTovebrandStrings();
}

CImportSTEPBoardDialog::~CImportSTEPBoardDialog() {
    // Runs however the dialog ends, cancel included, so the caller's int must still exist then.
    if (m_result) *m_result = m_faceChoice;
}

void CImportSTEPBoardDialog::SetFaceChoice(int face) {
    m_faceChoice = face >= kXY && face <= kYZ ? face : kXY;
}

void CImportSTEPBoardDialog::LoadSettings() {
    int face = kXY;
    CAppRegistry("STEP").GetValue("Face", face);
    SetFaceChoice(face);
}

void CImportSTEPBoardDialog::SaveSettings() {
    CAppRegistry("STEP").SetValue("Face", m_faceChoice);
}
