#pragma once

#include "platform/dovecrest/CImportDesignDataDialog.h"

// The options of a board import ("Import Board from STEP", 24904): the
// plane the board lies in. Kept in the settings section "STEP" as "Face";
// loaded before the dialog shows and saved when the user accepts.
class CImportSTEPBoardDialog : public CImportDesignDataDialog {
    DECLARE_DYNAMIC(CImportSTEPBoardDialog)
public:
    enum Face { kXY = 0, kXZ = 1, kYZ = 2 };
    // The radio buttons, in the order of the choices.
    enum ControlId { kFaceXY = 1029, kFaceXZ = 1030, kFaceYZ = 1031 };

    // result: where the choice is handed when the dialog goes (the
    // framework frees the dialog before the read starts); may be null.
    explicit CImportSTEPBoardDialog(int* result = nullptr);
    ~CImportSTEPBoardDialog() override;

    int GetFaceChoice() const { return m_faceChoice; }
    // A choice outside the three planes is taken as XY.
    void SetFaceChoice(int face);

    void LoadSettings() override;
    void SaveSettings() override;

    // The radio group "Board Face Direction": XY, XZ, YZ.
    CString GetChoiceGroupTitle() const override { return CString("Board Face Direction"); }
    std::vector<CString> GetChoiceLabels() const override { return {CString("XY"), CString("XZ"), CString("YZ")}; }
    int GetChoice() const override { return m_faceChoice; }
    void SetChoice(int index) override { SetFaceChoice(index); }

private:
    int m_faceChoice = kXY;
    int* m_result;
};
