/*
 * Gives libraries a fixed set of static calls for creating, opening, saving and exchanging designs
 * while the host supplies the code behind them. The function types set the contract between the
 * two sides, the static pointers hold the installed hooks, and the wrappers read those pointers at
 * each call. As all state is static, one installation serves every caller and a later one replaces
 * it. Neutral results are null for documents and false for bool, so callers must be ready for
 * both.
 */
#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"

// Only pointers and references to these classes appear below, so forward declarations are enough
// and users of this header need not include the full definitions.
class CDesign;
class CDocument;
class COleDocument;
class CTypedDocTemplate;
class CTypedDocument;

// Document and file operations that belong to the host program. The host
// installs its functions once at start-up; libraries call the wrappers. A
// wrapper whose hook is missing reports "Error: IO function '<label>'
// undefined" and returns a neutral result.
class FENMARCH_API CIOop {
public:
    using CreateNewDocFunc = CTypedDocument* (*)(CTypedDocTemplate*, const CString&, const CString&, const CString&,
                                                 COleDocument*);
    using OpenFunc = CDocument* (*)(bool);
    using OpenFileFunc = CDocument* (*)(const CString& path, bool, bool native);
    using OpenMultiFileFunc = void (*)(UINT, bool (*)(CTypedDocument*), bool);
    using SelectFilePathFunc = bool (*)(CString&);
    using DesignFunc = bool (*)(CDesign*);
    using WizardFunc = bool (*)(CString&);
    using OpenInstFunc = CDocument* (*)(const CString&, bool);
    using ShowDesignFunc = bool (*)(CDesign*, bool&);
    using ForOtherInstanceFunc = bool (*)(CTypedDocTemplate*);
    using IsOpenInOtherInstFunc = bool (*)(CString&);
    using EditLibFunc = bool (*)(CTypedDocTemplate*, const CString&, const CString&, const CString&);
    using OpenFileAsFunc = CDocument* (*)(const CString&, const CString&);
    using SyncNowFunc = bool (*)(const CString&, CDesign*, bool, bool);
    using BackAnnotateFunc = void (*)(CDesign*, CDesign*, bool);
    using LibrariesAsDesignsFunc = bool (*)(const CString&, CDesign*&, CDesign*&);

    // Shares its function type with m_CreateBlindFuncPtr; the two differ only in which wrapper
    // calls them.
    static CreateNewDocFunc m_CreateNewDocFuncPtr;
    static OpenFunc m_OpenFuncPtr;
    // Serves both OpenFile and OpenNativeDesignFile, which differ in the native argument, so a
    // host function installed here must handle both values.
    static OpenFileFunc m_OpenFileFuncPtr;
    static OpenMultiFileFunc m_OpenMultiFileFuncPtr;
    static SelectFilePathFunc m_SelectFilePathFuncPtr;
    // The four DesignFunc hooks all return bool, but only the result of this one reaches the
    // caller, through SaveDocument.
    static DesignFunc m_SaveDocFuncPtr;
    static DesignFunc m_RevertFuncPtr;
    static DesignFunc m_SaveTechFuncPtr;
    static DesignFunc m_BackAnnTransFuncPtr;
    static WizardFunc m_FootpWizFuncPtr;
    static WizardFunc m_SymbolWizFuncPtr;
    static OpenInstFunc m_OpenInstFuncPtr;
    static ShowDesignFunc m_ShowDesignFunc;
    static ForOtherInstanceFunc m_ForOtherInstanceFuncPtr;
    // Takes a non-const string, unlike the path hooks for opening files, which is why its wrapper
    // works on a copy.
    static IsOpenInOtherInstFunc m_IsOpenInOtherInstFuncPtr;
    static CreateNewDocFunc m_CreateBlindFuncPtr;
    static EditLibFunc m_EditLibFuncPtr;
    static OpenFileAsFunc m_OpenFileAsFuncPtr;
    static SyncNowFunc m_SyncNowFuncPtr;
    static BackAnnotateFunc m_BackAnnotateFuncPtr;
    static LibrariesAsDesignsFunc m_LibrariesAsDesignsPtr;

    // Replaces every hook; a null one uninstalls it.
    static void InitIoopFunctions(CreateNewDocFunc createNewDoc, OpenFunc open, OpenFileFunc openFile,
                                  OpenMultiFileFunc openMultiFile, SelectFilePathFunc selectFilePath,
                                  DesignFunc saveDoc, DesignFunc revert, DesignFunc saveTech,
                                  DesignFunc backAnnTrans, WizardFunc footpWiz, WizardFunc symbolWiz,
                                  OpenInstFunc openInst, ShowDesignFunc showDesign,
                                  ForOtherInstanceFunc forOtherInstance, IsOpenInOtherInstFunc isOpenInOtherInst,
                                  CreateNewDocFunc createBlind, EditLibFunc editLib, OpenFileAsFunc openFileAs,
                                  SyncNowFunc syncNow, BackAnnotateFunc backAnnotate,
                                  LibrariesAsDesignsFunc librariesAsDesigns);

    // Returns null when no hook is installed, so check the result before using the document.
    static CTypedDocument* CreateNewDocument(CTypedDocTemplate* docTemplate, const CString& a, const CString& b,
                                             const CString& c, COleDocument* container);
    static CTypedDocument* CreateNewDocumentBlind(CTypedDocTemplate* docTemplate, const CString& a, const CString& b,
                                                  const CString& c, COleDocument* container);
    static bool EditLibraryItem(CTypedDocTemplate* docTemplate, const CString& a, const CString& b, const CString& c);
    // The return value and shown are separate answers: the first comes back from the hook, the
    // second is written through the reference.
    static bool ShowDesign(CDesign* design, bool& shown);
    static CDocument* Open(bool flag);
    static CDocument* OpenFile(const CString& path, bool flag);
    static CDocument* OpenNativeDesignFile(const CString& path, bool flag);
    // Goes through m_OpenInstFuncPtr, not the OpenFile hook, and has no native argument.
    static CDocument* OpenInThisInstance(const CString& path, bool flag);
    static CDocument* OpenFileAs(const CString& path, const CString& as);
    // The filter receives one document and returns bool; it cannot carry context of its own, since
    // it is a bare function pointer.
    static void OpenMultipleFiles(UINT kind, bool (*filter)(CTypedDocument*), bool flag);
    static bool SaveDocument(CDesign* design);
    // Returns nothing, so a caller that needs to know the outcome has to examine the design
    // itself.
    static void Revert(CDesign* design);
    static void SaveTechnologyFile(CDesign* design);
    static void BackAnnotationTranslate(CDesign* design);
    static void BackAnnotate(CDesign* target, CDesign* source, bool flag);
    static bool ForOtherInstance(CTypedDocTemplate* docTemplate);
    // The hook gets a copy of the path: it may change its string freely.
    static bool IsOpenInOtherInstance(const CString& path);
    // The string is both input and output; use it as a result only when true is returned.
    static bool SelectFilePath(CString& path);
    static bool OnFootpWizard(CString& name);
    static bool OnSymbolWizard(CString& name);
    static bool SyncNow(const CString& path, CDesign* design, bool a, bool b);
    // The designs come back through first and second, and the return value reports the hook's
    // outcome; set both pointers to null before the call so that an unset one can be recognised.
    static bool ImportLibrariesAsDesigns(const CString& path, CDesign*& first, CDesign*& second);

    // Closes a document the library opened through OpenFile (not a hook).
    static void CloseBlind(CDocument* document);
};
