// The plug-in's entry points, resolved by the host by name. Nothing thrown
// inside crosses them.

#include "stepexchange/TovebrandApi.h"
#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/entry/PreviewTemplate.h"
#include "stepexchange/export/CExportSTEP.h"
#include "stepexchange/import/CBackAnnotateComponentPositions.h"
#include "stepexchange/import/CGenerateHeights.h"
#include "stepexchange/import/CImportSTEPBoard.h"
#include "stepexchange/preview/FootprintPreview.h"
#include "stepexchange/preview/PreviewDocuments.h"
#include "platform/kestlow/CPreviewSTEPModel.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CAppError.h"

#include <exception>
#include <new>

namespace {

// The host's texts of the undo steps.
constexpr UINT kUndoGenerateHeights = 19761;
constexpr UINT kUndoBackAnnotate = 19748;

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

// Runs a job that changes the design inside one undo level, which is
// closed whatever happens; a failure is shown.
template <typename Work>
void RunInUndoLevel(CDesign* design, UINT undoId, const char* what, Work work) {
    RegisterTovebrandStrings();
    if (!design) return;
    design->StartUndoLevel(undoId, 0);
    try {
        RegisterPreviewTemplate();
        work();
    } catch (const std::bad_alloc&) {
        CAppError::ReportError(IDS_OUT_OF_MEMORY, CString(what));
    } catch (...) {
        CAppError::ReportError(IDS_MODEL_FAILED, CString(what), CString("an unexpected error"));
    }
    design->EndUndoLevel(undoId);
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

// Sets the Height attribute of the design's components from their STEP
// models, as one undoable step, and shows the report.
extern "C" TOVEBRAND_API void GenerateHeights(CDesign* design) {
    RunInUndoLevel(design, kUndoGenerateHeights, "heights", [design] {
        CGenerateHeights job(design);
        job.DoModal(100);
    });
}

// Asks for a STEP file of the board and moves and turns the components a
// mechanical engineer moved there, once the user has seen the list; the
// question and the changes are one undoable step.
extern "C" TOVEBRAND_API void BackAnnotateFromSTEP(CDesign* design) {
    RunInUndoLevel(design, kUndoBackAnnotate, "component positions",
                   [design] { CBackAnnotateComponentPositions::AskAndRun(design); });
}

// Whether the board import takes the file (with the content check: a file
// the kernel reads as STEP).
extern "C" TOVEBRAND_API bool IsValidImportFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate,
                                                void*& handle) {
    RegisterTovebrandStrings();
    try {
        CImportSTEPBoard importer;
        return importer.IsValidFile(path, mask, docTemplate, handle);
    } catch (...) {
        return false;
    }
}

// Imports a board outline from the STEP file into the document's design.
// Without a design there is nothing to import into: an error, not done.
extern "C" TOVEBRAND_API MerrowbyResult Import(const CString& path, CDesignDocument* document, UINT mask,
                                               CReportFile* report) {
    RegisterTovebrandStrings();
    try {
        CImportSTEPBoard importer;
        CDesign* design = document ? document->GetDesign() : nullptr;
        if (!design) {
            importer.m_Path = path;
            importer.ErrorText("There is no design to import the board into.");
            return MerrowbyNone;
        }
        return importer.Import(path, design, mask, report);
    } catch (...) {
        return MerrowbyNone;
    }
}

// Opens the 3D preview of the design, or brings its window to the front;
// null when none could be opened.
extern "C" TOVEBRAND_API CDocument* OpenSTEPView(CDesign* design) {
    RegisterTovebrandStrings();
    try {
        RegisterPreviewTemplate();
        return OpenPreview(design, false);
    } catch (...) {
        return nullptr;
    }
}

// The 3D preview of a library footprint on a temporary design of its own.
extern "C" TOVEBRAND_API CDocument* CreateFootprintView(CDesign* footprint) {
    RegisterTovebrandStrings();
    try {
        RegisterPreviewTemplate();
        return CreateFootprintPreview(footprint);
    } catch (...) {
        return nullptr;
    }
}

// Closes the design's 3D preview when it has one.
extern "C" TOVEBRAND_API void CloseView(CDesign* design) {
    try {
        ClosePreview(design);
    } catch (...) {
    }
}

// Lets the library windows' 3D panes show STEP models and footprints.
extern "C" TOVEBRAND_API void SetPreviewStepModelCallbacks() {
    RegisterTovebrandStrings();
    RegisterPreviewTemplate();
    CPreviewSTEPModel::SetPreviewCallback(PreviewSTEPModelCallback);
}
