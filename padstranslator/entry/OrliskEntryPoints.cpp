// The translator's entry points, resolved by the host by name. Nothing
// thrown inside crosses them.

#include "padstranslator/OrliskApi.h"
#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CExportPads.h"
#include "padstranslator/import/CImportPads.h"
#include "platform/corlow/CDesign.h"
#include "platform/merrowby/ErrorReport.h"
#ifdef ORLISK_WITH_WIDGETS
#include "padstranslator/widgets/QtTransferPickers.h"
#endif

#include <exception>
#include <new>

namespace {

// The string table belongs to the plug-in while it is loaded.
class StringsWhileLoaded {
public:
    StringsWhileLoaded() {
        std::size_t count = 0;
        m_table = OrliskStringTable(count);
        if (!FindStringResource(IDS_EXPORTING)) {
            RegisterStringTable(m_table, count);
            m_registered = true;
        }
    }
    ~StringsWhileLoaded() {
        if (m_registered) UnregisterStringTable(m_table);
    }

private:
    const StringResource* m_table = nullptr;
    bool m_registered = false;
};

const StringsWhileLoaded kStrings;

void ReportOutOfMemory(const CString& path) {
    merrowby::ReportError(IDS_TARGET_WRITE_FAILED, path, {path, "out of memory"});
}

} // namespace

// Writes the source file (a library of the export type) as a PADS ASCII
// file at the target path, without a window. Answers 2 when the target was
// written, 0 when not; every failure has been reported once.
extern "C" ORLISK_API int ExportThis(int exportType, const CString& sourcePath, const CString& targetPath) {
    try {
        CExportPads exporter;
        exporter.SetSource(exportType, sourcePath, false);
        return exporter.Start(targetPath, nullptr);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(targetPath);
    } catch (const std::exception& e) {
        merrowby::ReportError(IDS_TARGET_WRITE_FAILED, targetPath, {targetPath, e.what()});
    } catch (...) {
        merrowby::ReportError(IDS_TARGET_WRITE_FAILED, targetPath, {targetPath, "an unexpected error"});
    }
    return 0;
}

// The interactive export: the transfer dialog, then one job per chosen
// file. Only a PCB design of the host starts it; the design serves the
// report of the jobs. Answers 2 when every job wrote its file, 0 when the
// user cancelled, nothing was chosen or a job failed (each failure has
// been reported once). The dialog shows through the installed dialog
// runner (a window front end); without one it is cancelled.
extern "C" ORLISK_API int Export(const CString& path, CObject* document) {
    if (!document || !document->IsKindOf(RUNTIME_CLASS(CPcbDesign))) return 0;
    try {
#ifdef ORLISK_WITH_WIDGETS
        QtTransferWindows windows;
#endif
        CExportPads exporter;
        return exporter.Start(path, static_cast<CPcbDesign*>(document));
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(path);
    } catch (const std::exception& e) {
        merrowby::ReportError(IDS_TARGET_WRITE_FAILED, path, {path, e.what()});
    } catch (...) {
        merrowby::ReportError(IDS_TARGET_WRITE_FAILED, path, {path, "an unexpected error"});
    }
    return 0;
}

// True when the source of the export type opens.
extern "C" ORLISK_API bool Validate(int exportType, const CString& path) {
    try {
        CExportPads exporter;
        return exporter.ValidateSource(exportType, path);
    } catch (...) {
        return false;
    }
}

// True when the file is a PADS ASCII library this translator reads; sets
// the template of the library document it reads into.
extern "C" ORLISK_API bool IsValidImportFile(const CString& path, CTypedDocTemplate*& docTemplate) {
    try {
        CImportPads reader;
        void* handle = nullptr;
        return reader.IsValidFile(path, 0, docTemplate, handle);
    } catch (...) {
        return false;
    }
}

// Reads the PADS library into the design (saved as the host library at the
// design's path name when it has one). 2 when all of it was read.
extern "C" ORLISK_API MerrowbyResult Import(const CString& path, CDesign* design) {
    try {
        CImportPads reader;
        return reader.ImportLibrary(path, design);
    } catch (const std::exception& e) {
        merrowby::ReportError(IDS_SOURCE_OPEN_FAILED, path, {path, e.what()});
    } catch (...) {
    }
    return MerrowbyNone;
}
