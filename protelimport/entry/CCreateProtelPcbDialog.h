#pragma once

#include "protelimport/QuillsbyApi.h"

#include "librarybasics/controls/CLibNameClosedCombo.h"
#include "platform/dovecrest/CCreateAlienPcbDialog.h"

#include "platform/corlow/CDesign.h"

#include <memory>

// The import options of a Protel PCB design, kept in the settings section
// "Protel". Shared between the dialog and the reader, which reads them after
// the framework has let go of the dialog.
struct ProtelPcbOptions {
    bool importNoNetAsCopper = true;
    bool repourTemplates = true;
};

// The create-design dialog of the PCB ASCII reader: the design's name and
// technology file, whether to use a layer mapping, and the two import
// options. A headless form; the Qt view (widgets/) shows it.
class QUILLSBY_API CCreateProtelPcbDialog : public CCreateAlienPcbDialog {
    DECLARE_DYNAMIC(CCreateProtelPcbDialog)
public:
    static constexpr const char* kSection = "Protel";

    CCreateProtelPcbDialog(const CString& designName, UINT titleId, const CString& path, CWnd* parent = nullptr);

    // Values absent from the settings keep the defaults (both on).
    void LoadSettings() override;
    void SaveSettings() override;

    const std::shared_ptr<ProtelPcbOptions>& Options() const { return m_options; }

    // The technology files of PCB designs, filled when the dialog is shown;
    // the choice becomes the technology file when it is accepted.
    void FillLists() {
        m_technology.Fill(RUNTIME_CLASS(CPcbDesign), CTechFileComboBox::eTechnologyFile, GetTechnologyFile(), true);
    }
    CTechFileComboBox& GetTechnologyCombo() { return m_technology; }

private:
    CTechFileComboBox m_technology;
    std::shared_ptr<ProtelPcbOptions> m_options = std::make_shared<ProtelPcbOptions>();
};
