// The plug-in's entry points, resolved by the host by name. Nothing thrown
// inside crosses them.

#include "stepexchange/TovebrandApi.h"
#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/entry/PreviewTemplate.h"
#include "stepexchange/export/CExportSTEP.h"
#include "platform/wistram/CAppError.h"

#include <exception>
#include <new>

class CDesign;

namespace {

template <typename Job>
void RunExport(CDesign* design) {
    RegisterTovebrandStrings();
    int result = CExportJob::kFailed;
    try {
        RegisterPreviewTemplate();
        Job job(design);
        result = job.Run();
    } catch (const std::bad_alloc&) {
        CAppError::SetLastError(IDS_OUT_OF_MEMORY, CString("exporting the 3D model"));
    } catch (...) {
        CAppError::SetLastError(IDS_MODEL_FAILED, CString("export"), CString("an unexpected error"));
    }
    if (result == CExportJob::kFailed) CAppError::ReportLastError();
}

} // namespace

// Exports the design's board as a STEP file: the options dialog, the model
// run and the writer; a failure shows the stored last error.
extern "C" TOVEBRAND_API void ExportSTEP(CDesign* design) {
    RunExport<CExportSTEP>(design);
}

// The same as an IGES file.
extern "C" TOVEBRAND_API void ExportIGES(CDesign* design) {
    RunExport<CExportIGES>(design);
}
