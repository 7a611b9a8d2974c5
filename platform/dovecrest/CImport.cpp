/*
 * Drives a file reader through its hooks and turns failures into messages. OpenDesign, Transfer
 * and Import store their options, let AcceptFile ask the reader whether it takes the file, and
 * then hand over to Run. Run picks the design, shows the dialogs and starts the progress job, in
 * which OnProcess calls the reader's ReadImport. Results travel in members such as m_Result,
 * m_ErrorFlag and m_Messages, so an import object handles one file at a time.
 */
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CUserException.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CTypedDocument.h"

#include <new>
#include <stdexcept>

IMPLEMENT_DYNAMIC(CImport, CProgressDialog)

CImport::CImport(int bars) : CProgressDialog(nullptr, bars) {}

CImport::~CImport() = default;

// Tests the template's document class against each known kind, derived classes included, and the
// first match wins. A null template or an unknown class gives a plain CDesign. The caller owns the
// result.
CDesign* CImport::NewDesignFor(const CTypedDocTemplate* docTemplate) {
    const CRuntimeClass* documentClass = docTemplate ? docTemplate->GetDocumentClass() : nullptr;
    auto is = [&](const CRuntimeClass* c) { return documentClass && documentClass->IsDerivedFrom(c); };
    if (is(RUNTIME_CLASS(CPcbDocument))) return new CPcbDesign;
    if (is(RUNTIME_CLASS(CScmDocument))) return new CScmDesign;
    if (is(RUNTIME_CLASS(CPcbSymDocument)) || is(RUNTIME_CLASS(CPcbSymbolLibrary))) return new CPcbSymDesign;
    if (is(RUNTIME_CLASS(CPcbDocSymDocument)) || is(RUNTIME_CLASS(CPcbDocSymbolLibrary))) return new CPcbDocSymDesign;
    if (is(RUNTIME_CLASS(CScmSymDocument)) || is(RUNTIME_CLASS(CScmSymbolLibrary))) return new CScmSymDesign;
    if (is(RUNTIME_CLASS(CScmDocSymDocument)) || is(RUNTIME_CLASS(CScmDocSymbolLibrary))) return new CScmDocSymDesign;
    if (is(RUNTIME_CLASS(CPartDocument)) || is(RUNTIME_CLASS(CPartLibrary))) return new CPartDesign;
    return new CDesign;
}

// Only asks the reader and reads nothing into a design. A CFileException counts as a no and is
// freed here; after either answer Close lets the reader drop what the check opened.
bool CImport::IsValidFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle) {
    m_Path = path;
    m_Mask = mask;
    bool mine = false;
    try {
        mine = IsMyFile(path, mask, docTemplate, handle, true);
    } catch (CFileException* e) {
        e->Delete();
        mine = false;
    }
    Close();
    return mine;
}

MerrowbyResult CImport::OpenDesign(const CString& path, CDesign* design, UINT mask, void*& handle,
                                   CReportFile* report) {
    m_Report = report;
    CTypedDocTemplate* docTemplate = nullptr;
    if (!AcceptFile(path, mask, docTemplate, handle)) return m_Result;
    return Run(path, design, mask, docTemplate);
}

MerrowbyResult CImport::Transfer(const CString& path, CDesign* design, UINT mask, bool layerMappingOnly,
                                 const CString& name, CMapStringToString* layerMap) {
    // Stored before the file is checked, so the reader's hooks can already see them.
    m_LayerMappingOnly = layerMappingOnly;
    m_DesignName = name;
    m_LayerMap = layerMap;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    if (!AcceptFile(path, mask, docTemplate, handle)) return m_Result;
    return Run(path, design, mask, docTemplate);
}

MerrowbyResult CImport::Import(const CString& path, CDesign* design, UINT mask, CReportFile* report) {
    m_Report = report;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    if (!AcceptFile(path, mask, docTemplate, handle)) return m_Result;
    return Run(path, design, mask, docTemplate);
}

// On success the reader stays open, since Run goes on with it and closes it. On refusal the reason
// is reported, the reader is closed and m_Result remains the value the caller returns.
bool CImport::AcceptFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle) {
    m_Path = path;
    m_Mask = mask;
    m_Result = MerrowbyNone;
    try {
        if (IsMyFile(path, mask, docTemplate, handle, true)) return true;
        ErrorText("The file is not one this reader takes.");
    } catch (CException* e) {
        // A file that was taken before but now fails to open ends here.
        HandleError(e);
    } catch (const std::exception& e) {
        ErrorText(e.what());
    }
    Close();
    return false;
}

// A null dialog counts as agreed, so a reader without one goes straight on. A given dialog is
// owned and deleted here.
bool CImport::RunDialog(CImportDialog* dialog) {
    if (!dialog) return true;
    std::unique_ptr<CImportDialog> owned(dialog);
    return owned->DoModal() == IDOK;
}

MerrowbyResult CImport::Run(const CString& path, CDesign* design, UINT mask, CTypedDocTemplate* docTemplate) {
    m_ErrorFlag = false;
    m_Cancelled = false;
    if (!design) {
        // The import keeps this design, so it lives until another run without a design replaces it
        // or the import is destroyed.
        m_OwnedDesign.reset(NewDesignFor(docTemplate));
        design = m_OwnedDesign.get();
    }
    m_Design = design;
    m_Path = path;
    m_Mask = mask;
    if (!m_LayerMappingOnly) {
        const CString name = m_DesignName.IsEmpty() ? CFilePath(path).GetFileName() : m_DesignName;
        // The second dialog is not even made when the first is cancelled.
        if (!RunDialog(GetCreateDesignDialog(name)) || !RunDialog(GetImportDialog())) {
            m_Cancelled = true;
            Close();
            return m_Result;
        }
    }
    // Comes after the dialogs, so a cancelled import adds no layers to the design. A failure here
    // ends the run before the read starts.
    try {
        CreateEssentialLayers();
    } catch (CException* e) {
        HandleError(e);
        Close();
        return m_Result;
    }
    if (const UINT title = GetImportTypeString()) SetWindowText(title);
    if (DoModal(100) == IDCANCEL) m_Cancelled = true;
    Close();
    return m_Result;
}

// Handlers go from special to general: CUserException before CException and bad_alloc before
// std::exception, or the wider one would catch both.
void CImport::OnProcess() {
    SetRange();
    try {
        ReadImport();
    } catch (CUserException*) {
        // Passed on to the progress job without a message, because the user's own stop is no
        // error.
        throw;
    } catch (CException* e) {
        HandleError(e);
    } catch (const std::bad_alloc&) {
        ErrorText("Out of memory.");
    } catch (const std::exception& e) {
        ErrorText(CString(e.what()));
    } catch (...) {
        ErrorText("An unknown error stopped the read.");
    }
}

void CImport::HandleError(CException* e) {
    CString text;
    if (!e->GetErrorMessage(text) || text.IsEmpty()) text = "The read failed.";
    // The text has to be fetched before this, as the exception is gone afterwards.
    e->Delete();
    ErrorText(text);
}

void CImport::ErrorText(const CString& text) {
    // The id 0 goes with a text that does not come from the string table.
    ImportMessage message{ImportMessage::kError, 0, m_Path, GetLineNumber(), text};
    m_ErrorFlag = true;
    m_Messages.push_back(message);
    NotifyImportMessage(message);
}

void CImport::Report(ImportMessage::Kind kind, UINT id, const std::vector<CString>& inserts) {
    CString pattern = LoadStringResource(id);
    // Stands in for a missing string: id 812 gives "Message 812 %1 %2", the doubled percent signs
    // leaving the places for the first two inserts.
    if (pattern.IsEmpty()) pattern = CString::Formatted("Message %u %%1 %%2", id);
    ImportMessage message{kind, id, m_Path, GetLineNumber(), FormatImportMessage(pattern, inserts)};
    // Warnings are listed and announced in the same way but leave the flag alone.
    if (kind == ImportMessage::kError) m_ErrorFlag = true;
    m_Messages.push_back(message);
    NotifyImportMessage(message);
}
