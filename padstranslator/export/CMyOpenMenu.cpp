/*
 * Gathers the document templates that have a file filter, opens a source document through them,
 * and looks up or closes documents already open. The constructor fills m_fileTypes once, and Open
 * passes those templates to m_opener in the same order.
 */
#include "padstranslator/export/CMyOpenMenu.h"

#include "padstranslator/OrliskStrings.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/SystemError.h"
#include "platform/mfc/CWnd.h"
#include "platform/wistram/CTypedDocument.h"

CMyOpenMenu::CMyOpenMenu() {
    for (const CTypedDocTemplate* docTemplate : CTypedDocTemplate::All()) {
        CString filterName, filterExtension;
        // A template without a filter name or extension is left out, so Open does not pass it to
        // Import.
        if (!docTemplate->GetDocString(filterName, CTypedDocTemplate::filterName) ||
            !docTemplate->GetDocString(filterExtension, CTypedDocTemplate::filterExt))
            continue;
        m_fileTypes.AddFilter(0, 1, filterName, filterExtension, CString()).docTemplate = docTemplate;
    }
    m_opener.DisableOpeningProject();
}

CDocument* CMyOpenMenu::Open(const CString& path, bool first, bool second) {
    std::vector<const CTypedDocTemplate*> templates;
    for (int i = 0; i < m_fileTypes.CountFilters(); ++i) templates.push_back(m_fileTypes.GetFilter(i).docTemplate);
    return m_opener.Import(path, templates, nullptr, first, second);
}

bool CMyOpenMenu::CloseIfHidden(CDocument* document) {
    if (!document || merrowby::CImportDocument::IsShown(document)) return false;
    POSITION position = document->GetFirstViewPosition();
    while (position)
        if (CView* view = document->GetNextView(position); view && view->IsWindowVisible()) return false;
    // In MFC this call normally deletes the document, so the caller must not use the pointer after
    // a true result.
    document->OnCloseDocument();
    return true;
}

CDocument* CMyOpenMenu::FindOpenDocument(const CString& path) {
    if (path.IsEmpty()) return nullptr;
    for (const CTypedDocTemplate* docTemplate : CTypedDocTemplate::All()) {
        POSITION position = nullptr;
        for (CTypedDocument* document = docTemplate->FirstDocument(position); document;
             document = docTemplate->NextDocument(position))
            if (document->GetPathName().CompareNoCase(path) == 0) return document;
    }
    return nullptr;
}

void CMyOpenMenu::ReportOpenError(const CString& path) {
    // Later system calls can overwrite the last error, so this has to run directly after the
    // failed open.
    merrowby::ReportError(IDS_SOURCE_OPEN_FAILED, path, {path, SystemErrorMessage(GetLastError())});
}
