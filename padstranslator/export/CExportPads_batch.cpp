// The run of an export: without a window for ExportThis, or the transfer
// dialog and one progress job per chosen file for Export.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/dialog/CTransferDialog.h"

void CExportPads::Run() {
    if (!m_interactive) {
        if (m_exportType == ExportProject)
            m_result = ExportProjectDirect(m_sourcePath, m_targetPath) ? kWritten : kNotWritten;
        else
            ProcessWithoutDialog();
        return;
    }
    CTransferDialog dialog(nullptr);
    if (dialog.DoModal() != IDOK) return;
    RunBatch(dialog.Choices());
}

bool CExportPads::RunJob() {
    // The design the host gave serves the report until a design writer ran:
    // those leave no design behind.
    m_design = m_designWriterRan ? nullptr : m_hostDesign;
    if (m_exportType == ExportPcbDesign || m_exportType == ExportScmDesign) m_designWriterRan = true;
    m_result = kNotWritten;
    DoModal();
    return m_result == kWritten;
}

void CExportPads::RunBatch(const CTransferChoices& choices) {
    m_hostDesign = m_design;
    m_designWriterRan = false;
    const CString targetText = choices.targetText;
    const int type = choices.itemType;
    std::vector<CString> sources = choices.several ? choices.sources : std::vector<CString>{choices.sourceText};
    if (!choices.several && choices.sources.empty()) sources.clear();
    bool allWritten = !sources.empty();
    for (const CString& source : sources) {
        m_exportType = type;
        m_sourcePath = source;
        bool written = false;
        if (type == ExportProject) {
            written = ExportProjectWithDialog(source, targetText);
            m_designWriterRan = true;
        } else {
            m_targetPath = choices.several ? CTransferChoices::BatchTarget(targetText, source, type) : targetText;
            written = RunJob();
        }
        allWritten = allWritten && written;
    }
    m_exportType = type;
    m_design = nullptr;
    m_result = allWritten ? kWritten : kNotWritten;
}
