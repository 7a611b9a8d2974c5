#pragma once

#include "platform/stannard/CProgressDialog.h"
#include "platform/mfc/CString.h"

#include <memory>

class CDesign;
class CExportSTEPDialog;
class CGenerateOCC;

// An export of a design's board as a 3D model file: asks for the file and
// the options (CExportSTEPDialog), builds the model (CGenerateOCC) and
// writes it. Result: 0 failed (the last error names the step or the file),
// 2 written or nothing asked for, 3 stopped by the user while the model
// was built. Nothing thrown inside OnProcess leaves it.
class CExportJob : public CProgressDialog {
public:
    static constexpr int kFailed = 0;
    static constexpr int kWritten = 2;
    static constexpr int kCancelled = 3;

    explicit CExportJob(CDesign* design);
    ~CExportJob() override;

    // The first step: the options dialog, then the run; the result.
    int Run();
    void OnProcess() override;

    int GetResult() const { return m_result; }
    const CString& GetOutputPath() const { return m_outputPath; }
    void SetOutputPath(const CString& path) { m_outputPath = path; }
    CExportSTEPDialog* GetOptionsDialog() const { return m_dialog.get(); }

protected:
    virtual bool IsIGES() const = 0;
    virtual UINT TitleId() const = 0;
    // Writes the finished model; false with the last error set.
    virtual bool WriteModel(CGenerateOCC& generator, const CString& path) = 0;
    // The generator of a run (tests put in one of their own).
    virtual std::unique_ptr<CGenerateOCC> MakeGenerator(CDesign* design);

private:
    std::unique_ptr<CExportSTEPDialog> m_dialog;
    CDesign* m_design;
    CString m_outputPath;
    int m_result = kWritten;
};

class CExportSTEP : public CExportJob {
public:
    using CExportJob::CExportJob;

protected:
    bool IsIGES() const override { return false; }
    UINT TitleId() const override;
    bool WriteModel(CGenerateOCC& generator, const CString& path) override;
};

class CExportIGES : public CExportJob {
public:
    using CExportJob::CExportJob;

protected:
    bool IsIGES() const override { return true; }
    UINT TitleId() const override;
    bool WriteModel(CGenerateOCC& generator, const CString& path) override;
};
