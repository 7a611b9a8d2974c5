/*
 * Connects the host's plain function calls to the readers. A successful IsValidImportFile leaves
 * the reader's code in a heap int; OpenDesign and Transfer read it back, create a fresh reader for
 * that code and free the int whatever the outcome. Import takes no handle and goes straight to the
 * netlist reader. Exceptions become false or MerrowbyNone.
 */
#include "protelimport/entry/EntryPoints.h"

#include "protelimport/entry/CImportProtel.h"
#include "protelimport/entry/CReaderTable.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CImport.h"
#include "platform/wistram/CFilePath.h"

#include <memory>

namespace {

constexpr int kTextSchematic = 3;
constexpr UINT kCompLibOnly = 0x1;

void FreeHandle(void*& handle) {
    delete static_cast<int*>(handle);
    handle = nullptr;
}

// The reader that the handle names; null for none.
std::unique_ptr<CImport> ReaderOfHandle(const CString& path, void* handle, int& code) {
    // No handle gives code 0, which IsValidCode refuses, so one test covers both cases.
    code = handle ? *static_cast<const int*>(handle) : 0;
    if (!CReaderTable::IsValidCode(code)) return nullptr;
    // Only the extension decides, in either case: with code 3 "sheet.DOT" asks for template mode,
    // with code 4 it does not.
    const bool templateMode = code == kTextSchematic && CFilePath(path).GetExtension().CompareNoCase(".dot") == 0;
    return std::unique_ptr<CImport>(CReaderTable::Create(code, templateMode));
}

} // namespace

extern "C" {

bool IsValidImportFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle) {
    // Cleared before the allocation, so that if new throws, FreeHandle deletes null and not a
    // value the caller left there.
    handle = nullptr;
    try {
        handle = new int(0);
        CImportProtel detector;
        if (detector.Detect(path, mask, docTemplate, handle)) return true;
    } catch (...) {
        // A reader's own failure while it looks at the file: not taken.
    }
    FreeHandle(handle);
    return false;
}

MerrowbyResult OpenDesign(const CString& path, CDesignDocument* document, UINT mask, CReportFile* report,
                          void*& handle) {
    MerrowbyResult result = MerrowbyNone;
    try {
        int code = 0;
        if (std::unique_ptr<CImport> reader = ReaderOfHandle(path, handle, code))
            result = reader->OpenDesign(path, document ? document->GetDesign() : nullptr, mask, handle, report);
    } catch (...) {
        result = MerrowbyNone;
    }
    // The reader lived only inside the if above, so it is gone before the block it was given is
    // freed.
    FreeHandle(handle);
    return result;
}

MerrowbyResult Transfer(const CString& path, CDesign* design, UINT mask, bool layerMappingOnly, const CString& name,
                        CMapStringToString* layerMap, void*& handle) {
    MerrowbyResult result = MerrowbyNone;
    try {
        int code = 0;
        if (std::unique_ptr<CImport> reader = ReaderOfHandle(path, handle, code)) {
            const bool takesLayerMap = code == 1 || code == 2 || code == 5;
            result = reader->Transfer(path, design, mask, layerMappingOnly, name, takesLayerMap ? layerMap : nullptr);
        }
    } catch (...) {
        result = MerrowbyNone;
    }
    FreeHandle(handle);
    return result;
}

MerrowbyResult Import(const CString& path, CObject* document, UINT mask, CReportFile* report) {
    // The cast below relies on this kind check. The mask is compared as a whole: 0x1 alone is
    // refused, 0x3 is not.
    if (!document || !document->IsKindOf(RUNTIME_CLASS(CPcbDocument)) || mask == kCompLibOnly) return MerrowbyNone;
    try {
        std::unique_ptr<CImport> reader(CReaderTable::Create(5));
        if (!reader) return MerrowbyNone;
        return reader->Import(path, static_cast<CPcbDocument*>(document)->GetDesign(), mask, report);
    } catch (...) {
        return MerrowbyNone;
    }
}

} // extern "C"
