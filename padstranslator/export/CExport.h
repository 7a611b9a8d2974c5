#pragma once

#include "platform/merrowby/CProgressDialog.h"
#include "platform/mfc/CString.h"

class CDesign;
class CExportWriter;
class CReportFile;

// One export as a progress job: open the output, write the document, close
// the output. A file error while writing is caught here once; the failure
// is reported and the output is thrown away, so an existing target keeps
// its contents.
class CExport : public merrowby::CProgressDialog {
public:
    // m_result values.
    enum : int { kNotWritten = 0, kWritten = 2 };

    CExport() : merrowby::CProgressDialog(nullptr) {}
    ~CExport() override = default;

    // Runs the export to the target and answers its result.
    int Start(const CString& targetPath, CDesign* design);
    // The work of OnProcess on the caller's thread, without the report.
    void ProcessWithoutDialog();

    int GetResult() const { return m_result; }

protected:
    void OnProcess() override;

    virtual void Run() = 0;
    // False when the source did not open; the writer has reported it.
    virtual bool WriteDocument() = 0;
    virtual bool OpenOutput(const CString& path) = 0;
    virtual void CloseOutput() = 0;
    // Closes the output without keeping what was written.
    virtual void DiscardOutput() = 0;
    // Reports that the output cannot be created or written.
    virtual void ReportOutputError(const CString& reason) = 0;

    CDesign* m_design = nullptr;
    int m_result = kNotWritten;
    CString m_targetPath;
    CReportFile* m_report = nullptr;

private:
    void Process();
    void CloseReport();
};

// An export whose output is one section file.
class CSectionExport : public CExport {
protected:
    virtual CExportWriter* GetWriter() = 0;
    bool OpenOutput(const CString& path) override;
    void CloseOutput() override;
};
