/*
 * Picks an opener for a path by comparing its extension with the filter extension of each template
 * in turn, then hands over a document already shown or calls the function registered for the
 * template's document class. The registrations are static and shared by every CImportDocument;
 * only the project switch belongs to the object. They have to be installed before Import, since a
 * template whose class has no opener is passed over.
 */
#include "platform/merrowby/CImportDocument.h"

#include "platform/mfc/CDocument.h"
#include "platform/mfc/SystemError.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CTypedDocument.h"

#include <map>

namespace merrowby {

namespace {

struct Opener {
    CImportDocument::OpenFunction open;
    bool isProject = false;
};

// Installed by the host on its user-interface thread; read by the jobs on
// the same thread.
std::map<const CRuntimeClass*, Opener>& Openers() {
    static std::map<const CRuntimeClass*, Opener> openers;
    return openers;
}

CImportDocument::ShownDocumentFunction& Shown() {
    static CImportDocument::ShownDocumentFunction shown;
    return shown;
}

bool SameExtension(const CString& filterExtension, const CString& extension) {
    // Filters may be written with or without the dot: "b" becomes ".b" and matches ".B". An empty
    // filter matches nothing.
    CString wanted = filterExtension;
    if (!wanted.IsEmpty() && wanted[0] != '.') wanted = "." + wanted;
    return !wanted.IsEmpty() && wanted.CompareNoCase(extension) == 0;
}

} // namespace

void CImportDocument::SetOpenFunction(const CRuntimeClass* documentClass, OpenFunction function, bool isProject) {
    Openers()[documentClass] = Opener{std::move(function), isProject};
}

void CImportDocument::SetShownDocumentFunction(ShownDocumentFunction function) {
    Shown() = std::move(function);
}

void CImportDocument::Reset() {
    Openers().clear();
    Shown() = nullptr;
}

bool CImportDocument::IsShown(const CDocument* document) {
    return document && Shown() && Shown()(document->GetPathName()) == document;
}

CDocument* CImportDocument::Import(const CString& path, const std::vector<const CTypedDocTemplate*>& templates,
                                   CDocument*, bool, bool) {
    const CString extension = CFilePath(path).GetExtension();
    for (const CTypedDocTemplate* docTemplate : templates) {
        CString filterExtension;
        if (!docTemplate || !docTemplate->GetDocString(filterExtension, CTypedDocTemplate::filterExt)) continue;
        if (!SameExtension(filterExtension, extension)) continue;
        auto opener = Openers().find(docTemplate->GetDocumentClass());
        // A template ruled out here does not end the search; a later one with the same extension
        // can still take the file.
        if (opener == Openers().end() || (m_noProjects && opener->second.isProject)) continue;
        if (Shown()) {
            if (CDocument* shown = Shown()(path)) return shown;
        }
        // Cleared first so that an error left by an earlier call is not taken for the reason when
        // the opener returns null.
        SetLastError(ERROR_SUCCESS);
        return opener->second.open(*docTemplate, path);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

} // namespace merrowby
