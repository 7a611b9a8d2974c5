/*
 * Runs an export in two stages: Run shows the options dialog and takes the file path from it, then
 * OnProcess builds the model and writes it under a progress dialog. The outcome travels in
 * m_result, which Run returns. The STEP and IGES classes supply just the title and the writer.
 */
#include "stepexchange/export/CExportSTEP.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/export/CExportSTEPDialog.h"
#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CUserException.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CEvt.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <new>

CExportJob::CExportJob(CDesign* design) : CProgressDialog(nullptr, 2), m_design(design) {
    RegisterTovebrandStrings();
}

// Defined here, where CExportSTEPDialog is complete, because the header only declares it and the
// unique_ptr member has to delete it.
CExportJob::~CExportJob() = default;

std::unique_ptr<CGenerateOCC> CExportJob::MakeGenerator(CDesign* design) {
    return std::make_unique<CGenerateOCC>(design);
}

int CExportJob::Run() {
    // Cancelling the options or choosing Preview leaves this value, so the caller, which reports
    // only kFailed, shows no error.
    m_result = kWritten;
    m_dialog = std::make_unique<CExportSTEPDialog>(m_design);
    m_dialog->SetIGES(IsIGES());
    const INT_PTR answer = m_dialog->DoModal();
    if (answer == IDOK) {
        m_outputPath = m_dialog->GetFileName();
        DoModal(100);
    } else if (answer == CExportSTEPDialog::kPreview) {
        CEvt::Send("STEPPreview", reinterpret_cast<INT_PTR>(m_design ? m_design->GetDocument() : nullptr), 0);
    }
    return m_result;
}

void CExportJob::OnProcess() {
    // Stays failed until WriteModel returns true.
    m_result = kFailed;
    SetWindowText(TitleId());
    // What the job was doing when the kernel or the memory failed.
    CString step = LoadStringResource(IDS_GENERATING_DATA);
    try {
        std::unique_ptr<CGenerateOCC> generator = MakeGenerator(m_design);
        const int run = generator->DoModal(100);
        if (run == IDCANCEL) {
            m_result = kCancelled;
            return;
        }
        // Moved on before writing, so that an exception from the writer is reported against the
        // writing and not the generation.
        step = LoadStringResource(IsIGES() ? IDS_WRITING_IGES : IDS_WRITING_STEP);
        if (WriteModel(*generator, m_outputPath)) m_result = kWritten;
        return;
    } catch (CUserException* e) {
        // Counts as the user stopping the run, so no error is set. It has to come before the
        // CException handler, which would catch it too.
        e->Delete();
        m_result = kCancelled;
        return;
    } catch (CException* e) {
        e->Delete();
        CAppError::SetLastError(IDS_MODEL_FAILED, step, CString("an error of the host"));
    } catch (const Standard_Failure& failure) {
        // A kernel failure with a null or empty message is named by its exception type instead.
        CAppError::SetLastError(IDS_MODEL_FAILED, step,
                                CString(failure.GetMessageString() && *failure.GetMessageString()
                                            ? failure.GetMessageString()
                                            : failure.DynamicType()->Name()));
    } catch (const std::bad_alloc&) {
        CAppError::SetLastError(IDS_OUT_OF_MEMORY, step);
    } catch (const std::exception& e) {
        CAppError::SetLastError(IDS_MODEL_FAILED, step, CString(e.what()));
    }
    m_result = kFailed;
}

UINT CExportSTEP::TitleId() const {
    return IDS_EXPORT_STEP;
}

bool CExportSTEP::WriteModel(CGenerateOCC& generator, const CString& path) {
    return WriteSTEPModel(generator, path);
}

UINT CExportIGES::TitleId() const {
    return IDS_EXPORT_IGES;
}

bool CExportIGES::WriteModel(CGenerateOCC& generator, const CString& path) {
    return WriteIGESModel(generator, path);
}
