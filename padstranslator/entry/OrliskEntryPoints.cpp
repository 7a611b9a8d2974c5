// The translator's entry points, resolved by the host by name. Nothing
// thrown inside crosses them.

#include "padstranslator/OrliskApi.h"
#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CExportPads.h"
#include "platform/merrowby/ErrorReport.h"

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

// True when the source of the export type opens.
extern "C" ORLISK_API bool Validate(int exportType, const CString& path) {
    try {
        CExportPads exporter;
        return exporter.ValidateSource(exportType, path);
    } catch (...) {
        return false;
    }
}
