#pragma once

#include "protelimport/QuillsbyApi.h"

#include "librarybasics/controls/CLibNameClosedCombo.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

// The create-design dialog of the schematic readers: the design's name, its
// technology and profile files, and the offsets by which pin logic names
// and pin numbers stand off their pins (settings section "Protel"). A
// headless form; the Qt view (widgets/) shows it and hands the offsets over
// as typed text, which Accept checks.
class QUILLSBY_API CCreateProtelScmDialog : public CImportDialog {
    DECLARE_DYNAMIC(CCreateProtelScmDialog)
public:
    static constexpr int kDefaultPinLogicOffset = 6;
    static constexpr int kDefaultPinNumberOffset = 15;

    CCreateProtelScmDialog(const CString& designName, UINT titleId, CWnd* parent = nullptr);

    void LoadSettings() override;
    void SaveSettings() override;

    const CString& GetDesignName() const { return m_designName; }
    void SetDesignName(const CString& name) { m_designName = name; }
    const CString& GetTechnologyFile() const { return m_technologyFile; }
    void SetTechnologyFile(const CString& file) { m_technologyFile = file; }
    const CString& GetProfileFile() const { return m_profileFile; }
    void SetProfileFile(const CString& file) { m_profileFile = file; }
    int GetPinLogicOffset() const { return m_pinLogicOffset; }
    int GetPinNumberOffset() const { return m_pinNumberOffset; }

    // The technology and profile files of schematic designs, filled when
    // the dialog is shown.
    void FillLists();
    CTechFileComboBox& GetTechnologyCombo() { return m_technology; }
    CTechFileComboBox& GetProfileCombo() { return m_profile; }

    // Takes the offsets as the user typed them; false (nothing taken, the
    // dialog stays open) when either is not a whole number.
    bool Accept(const CString& pinLogicText, const CString& pinNumberText);
    // A whole number, optionally signed, with surrounding blanks.
    static bool ParseOffset(const CString& text, int& value);

private:
    CTechFileComboBox m_technology;
    CTechFileComboBox m_profile;
    CString m_designName;
    CString m_technologyFile;
    CString m_profileFile;
    int m_pinLogicOffset = kDefaultPinLogicOffset;
    int m_pinNumberOffset = kDefaultPinNumberOffset;
};
