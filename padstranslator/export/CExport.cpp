/*
 * Carries one export from opening the output to its result code, with the writing itself left to
 * derived classes. Start stores the job and calls Run; both OnProcess and ProcessWithoutDialog
 * lead to Process, but only the former opens a report.
 */
#include "padstranslator/export/CExport.h"

#include "designbasics/reports/CReportFile.h"
#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CExportWriter.h"
#include "platform/mfc/CException.h"

#include <cstring>

int CExport::Start(const CString& targetPath, CDesign* design) {
    m_targetPath = targetPath;
    // Set up front, so every early return counts as not written.
    m_result = kNotWritten;
    m_design = design;
    m_report = nullptr;
    Run();
    return m_result;
}

void CExport::Process() {
    try {
        if (!OpenOutput(m_targetPath)) return;
        SetWindowText(IDS_EXPORTING);
        SetRange(100, 0, 0, 1);
        if (!WriteDocument()) {
            // A document that failed midway must not leave a partial output behind.
            DiscardOutput();
            m_result = kNotWritten;
            return;
        }
        CloseOutput();
        m_result = kWritten;
    } catch (CFileException* e) {
        m_result = kNotWritten;
        CString reason;
        if (e->m_lOsError > 0) reason = std::strerror(static_cast<int>(e->m_lOsError));
        else e->GetErrorMessage(reason);
        // The exception arrives by pointer and is released here, after its reason has been copied
        // out.
        e->Delete();
        DiscardOutput();
        ReportOutputError(reason);
    }
}

void CExport::OnProcess() {
    if (m_design) {
        m_report = new CReportFile(m_design, 0, 0);
        // The report is optional: if it cannot be opened, the export goes on without it.
        if (!m_report->Open(true)) {
            delete m_report;
            m_report = nullptr;
        }
    }
    Process();
    CloseReport();
}

void CExport::ProcessWithoutDialog() {
    Process();
}

void CExport::CloseReport() {
    if (!m_report) return;
    // Nothing writes into the report, so it is not kept.
    m_report->Close(true);
    m_report->Remove();
    delete m_report;
    m_report = nullptr;
}

bool CSectionExport::OpenOutput(const CString& path) {
    return GetWriter()->Open(path);
}

void CSectionExport::CloseOutput() {
    GetWriter()->Close();
}
