/*
 * Forwards document and file operations from library code to functions that the host program
 * installs. InitIoopFunctions fills the static pointers, and each hook wrapper then hands its
 * pointer to hook_call with the shared message id, a label, a Busy choice and, where a result is
 * returned, the value to use without a hook. The remaining arguments go on to the hook in the
 * order of its function type. InitIoopFunctions must therefore run before a wrapper can do real
 * work. CloseBlind stands apart: it acts on the document directly and needs no hook.
 */
#include "designbasics/designhelpers/CIOop.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/designhelpers/HookCall.h"
#include "platform/mfc/CDocument.h"

using hook_call::Busy;
using hook_call::Call;
using hook_call::CallVoid;

// The pointers start out null, so a call made before InitIoopFunctions meets a missing hook and
// not an undefined address.
CIOop::CreateNewDocFunc CIOop::m_CreateNewDocFuncPtr = nullptr;
CIOop::OpenFunc CIOop::m_OpenFuncPtr = nullptr;
CIOop::OpenFileFunc CIOop::m_OpenFileFuncPtr = nullptr;
CIOop::OpenMultiFileFunc CIOop::m_OpenMultiFileFuncPtr = nullptr;
CIOop::SelectFilePathFunc CIOop::m_SelectFilePathFuncPtr = nullptr;
CIOop::DesignFunc CIOop::m_SaveDocFuncPtr = nullptr;
CIOop::DesignFunc CIOop::m_RevertFuncPtr = nullptr;
CIOop::DesignFunc CIOop::m_SaveTechFuncPtr = nullptr;
CIOop::DesignFunc CIOop::m_BackAnnTransFuncPtr = nullptr;
CIOop::WizardFunc CIOop::m_FootpWizFuncPtr = nullptr;
CIOop::WizardFunc CIOop::m_SymbolWizFuncPtr = nullptr;
CIOop::OpenInstFunc CIOop::m_OpenInstFuncPtr = nullptr;
CIOop::ShowDesignFunc CIOop::m_ShowDesignFunc = nullptr;
CIOop::ForOtherInstanceFunc CIOop::m_ForOtherInstanceFuncPtr = nullptr;
CIOop::IsOpenInOtherInstFunc CIOop::m_IsOpenInOtherInstFuncPtr = nullptr;
CIOop::CreateNewDocFunc CIOop::m_CreateBlindFuncPtr = nullptr;
CIOop::EditLibFunc CIOop::m_EditLibFuncPtr = nullptr;
CIOop::OpenFileAsFunc CIOop::m_OpenFileAsFuncPtr = nullptr;
CIOop::SyncNowFunc CIOop::m_SyncNowFuncPtr = nullptr;
CIOop::BackAnnotateFunc CIOop::m_BackAnnotateFuncPtr = nullptr;
CIOop::LibrariesAsDesignsFunc CIOop::m_LibrariesAsDesignsPtr = nullptr;

namespace {
// One message serves all the wrappers here; the label passed beside it tells the user which
// function was missing.
constexpr UINT kUndefined = IDS_IOOP_UNDEFINED;
}

void CIOop::InitIoopFunctions(CreateNewDocFunc createNewDoc, OpenFunc open, OpenFileFunc openFile,
                              OpenMultiFileFunc openMultiFile, SelectFilePathFunc selectFilePath, DesignFunc saveDoc,
                              DesignFunc revert, DesignFunc saveTech, DesignFunc backAnnTrans, WizardFunc footpWiz,
                              WizardFunc symbolWiz, OpenInstFunc openInst, ShowDesignFunc showDesign,
                              ForOtherInstanceFunc forOtherInstance, IsOpenInOtherInstFunc isOpenInOtherInst,
                              CreateNewDocFunc createBlind, EditLibFunc editLib, OpenFileAsFunc openFileAs,
                              SyncNowFunc syncNow, BackAnnotateFunc backAnnotate,
                              LibrariesAsDesignsFunc librariesAsDesigns) {
    // Several parameters share a type: four in a row are DesignFunc, two are WizardFunc, and
    // createNewDoc matches createBlind. The compiler cannot notice if a caller swaps them, so keep
    // the argument order in step with this list.
    m_CreateNewDocFuncPtr = createNewDoc;
    m_OpenFuncPtr = open;
    m_OpenFileFuncPtr = openFile;
    m_OpenMultiFileFuncPtr = openMultiFile;
    m_SelectFilePathFuncPtr = selectFilePath;
    m_SaveDocFuncPtr = saveDoc;
    m_RevertFuncPtr = revert;
    m_SaveTechFuncPtr = saveTech;
    m_BackAnnTransFuncPtr = backAnnTrans;
    m_FootpWizFuncPtr = footpWiz;
    m_SymbolWizFuncPtr = symbolWiz;
    m_OpenInstFuncPtr = openInst;
    m_ShowDesignFunc = showDesign;
    m_ForOtherInstanceFuncPtr = forOtherInstance;
    m_IsOpenInOtherInstFuncPtr = isOpenInOtherInst;
    m_CreateBlindFuncPtr = createBlind;
    m_EditLibFuncPtr = editLib;
    m_OpenFileAsFuncPtr = openFileAs;
    m_SyncNowFuncPtr = syncNow;
    m_BackAnnotateFuncPtr = backAnnotate;
    m_LibrariesAsDesignsPtr = librariesAsDesigns;
}

CTypedDocument* CIOop::CreateNewDocument(CTypedDocTemplate* docTemplate, const CString& a, const CString& b,
                                         const CString& c, COleDocument* container) {
    return Call<CTypedDocument*>(m_CreateNewDocFuncPtr, kUndefined, "CreateNewDocument", Busy::No, nullptr, docTemplate,
                                 a, b, c, container);
}

// Takes the same arguments as CreateNewDocument but goes through a hook of its own, so the host
// can install one without the other.
CTypedDocument* CIOop::CreateNewDocumentBlind(CTypedDocTemplate* docTemplate, const CString& a, const CString& b,
                                              const CString& c, COleDocument* container) {
    return Call<CTypedDocument*>(m_CreateBlindFuncPtr, kUndefined, "CreateNewDocumentBlind", Busy::No, nullptr,
                                 docTemplate, a, b, c, container);
}

bool CIOop::EditLibraryItem(CTypedDocTemplate* docTemplate, const CString& a, const CString& b, const CString& c) {
    return Call<bool>(m_EditLibFuncPtr, kUndefined, "EditLibraryItem", Busy::No, false, docTemplate, a, b, c);
}

bool CIOop::ShowDesign(CDesign* design, bool& shown) {
    // The fallback false covers the return value only. Callers should give shown a value
    // beforehand instead of relying on the hook to set it.
    return Call<bool>(m_ShowDesignFunc, kUndefined, "ShowDesign", Busy::Yes, false, design, shown);
}

CDocument* CIOop::Open(bool flag) {
    return Call<CDocument*>(m_OpenFuncPtr, kUndefined, "Open", Busy::Yes, nullptr, flag);
}

CDocument* CIOop::OpenFile(const CString& path, bool flag) {
    // The last argument is the hook's native flag; false here is the only difference from
    // OpenNativeDesignFile.
    return Call<CDocument*>(m_OpenFileFuncPtr, kUndefined, "OpenFile", Busy::Yes, nullptr, path, flag, false);
}

CDocument* CIOop::OpenNativeDesignFile(const CString& path, bool flag) {
    // Uses the same hook and label as OpenFile with native set to true, so installing or removing
    // that hook affects both, and an error message does not tell them apart.
    return Call<CDocument*>(m_OpenFileFuncPtr, kUndefined, "OpenFile", Busy::Yes, nullptr, path, flag, true);
}

CDocument* CIOop::OpenInThisInstance(const CString& path, bool flag) {
    // Has a separate hook but is also reported as "OpenFile", so a message with that label may
    // concern m_OpenInstFuncPtr too.
    return Call<CDocument*>(m_OpenInstFuncPtr, kUndefined, "OpenFile", Busy::Yes, nullptr, path, flag);
}

CDocument* CIOop::OpenFileAs(const CString& path, const CString& as) {
    return Call<CDocument*>(m_OpenFileAsFuncPtr, kUndefined, "OpenFileAs", Busy::Yes, nullptr, path, as);
}

void CIOop::OpenMultipleFiles(UINT kind, bool (*filter)(CTypedDocument*), bool flag) {
    // The filter is a plain function pointer, so a lambda can be passed only if it captures
    // nothing. The label differs slightly from the method name, which matters when searching for a
    // reported message.
    CallVoid(m_OpenMultiFileFuncPtr, kUndefined, "OpenMultiFiles", Busy::Yes, kind, filter, flag);
}

bool CIOop::SaveDocument(CDesign* design) {
    return Call<bool>(m_SaveDocFuncPtr, kUndefined, "SaveDocument", Busy::Yes, false, design);
}

void CIOop::Revert(CDesign* design) {
    // The hook type returns bool, but CallVoid yields no result here, so the caller does not learn
    // how the operation ended. The same holds for SaveTechnologyFile and BackAnnotationTranslate.
    CallVoid(m_RevertFuncPtr, kUndefined, "Revert", Busy::Yes, design);
}

void CIOop::SaveTechnologyFile(CDesign* design) {
    CallVoid(m_SaveTechFuncPtr, kUndefined, "SaveTechnologyFile", Busy::Yes, design);
}

void CIOop::BackAnnotationTranslate(CDesign* design) {
    CallVoid(m_BackAnnTransFuncPtr, kUndefined, "BackAnnotationTranslate", Busy::No, design);
}

void CIOop::BackAnnotate(CDesign* target, CDesign* source, bool flag) {
    // The design to be changed comes first and its source second; both have the same type, so a
    // swapped call would still compile.
    CallVoid(m_BackAnnotateFuncPtr, kUndefined, "BackAnnotate", Busy::No, target, source, flag);
}

bool CIOop::ForOtherInstance(CTypedDocTemplate* docTemplate) {
    // A false result can be the host's own answer or the fallback for a missing hook; the caller
    // cannot tell which.
    return Call<bool>(m_ForOtherInstanceFuncPtr, kUndefined, "ForOtherInstance", Busy::No, false, docTemplate);
}

bool CIOop::IsOpenInOtherInstance(const CString& path) {
    // The hook takes a non-const reference, to which the const path cannot bind; whatever it
    // writes into this local string is dropped on return.
    CString copy = path;
    return Call<bool>(m_IsOpenInOtherInstFuncPtr, kUndefined, "IsOpenInOtherInstance", Busy::Yes, false, copy);
}

bool CIOop::SelectFilePath(CString& path) {
    // The caller's own string is handed over, so the hook can read a starting value from it and
    // write the choice back.
    return Call<bool>(m_SelectFilePathFuncPtr, kUndefined, "SelectFilePath", Busy::No, false, path);
}

bool CIOop::OnFootpWizard(CString& name) {
    return Call<bool>(m_FootpWizFuncPtr, kUndefined, "FootpWizard", Busy::No, false, name);
}

bool CIOop::OnSymbolWizard(CString& name) {
    return Call<bool>(m_SymbolWizFuncPtr, kUndefined, "SymbolWizard", Busy::No, false, name);
}

bool CIOop::SyncNow(const CString& path, CDesign* design, bool a, bool b) {
    // The two flags are passed on in the order given, and this wrapper attaches no meaning to
    // them.
    return Call<bool>(m_SyncNowFuncPtr, kUndefined, "SyncNow", Busy::No, false, path, design, a, b);
}

bool CIOop::ImportLibrariesAsDesigns(const CString& path, CDesign*& first, CDesign*& second) {
    // Both pointers are passed by reference so that the hook can hand back two designs. Initialise
    // them before the call, because false is the only fallback supplied.
    return Call<bool>(m_LibrariesAsDesignsPtr, kUndefined, "ImportLibrariesAsDesigns", Busy::No, false, path, first,
                      second);
}

void CIOop::CloseBlind(CDocument* document) {
    // Null is ignored, so the result of a failed open can be passed straight in. In MFC,
    // OnCloseDocument normally deletes an auto-delete document, so the pointer must not be used
    // afterwards.
    if (document) document->OnCloseDocument();
}
