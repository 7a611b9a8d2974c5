#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/wistram/CSummaryInfo.h"

#include <vector>

// A document of one of the host's document templates, with its summary
// information.
class CTypedDocTemplate;

class CTypedDocument : public COleDocument {
    DECLARE_DYNAMIC(CTypedDocument)
public:
    CSummaryInfo& GetSummaryInfo() { return m_summaryInfo; }
    const CSummaryInfo& GetSummaryInfo() const { return m_summaryInfo; }

    // Opens the file as a document of the class without the right to save
    // it, through the opener registered for the class or its nearest base;
    // null, with the last error set, when it cannot. The caller closes it
    // with OnCloseDocument.
    static CTypedDocument* OpenReadOnly(const CRuntimeClass* documentClass, const CString& path, bool show);
    using Opener = CTypedDocument* (*)(const CRuntimeClass* documentClass, const CString& path);
    // The data model registers its openers when it is loaded.
    static void RegisterOpener(const CRuntimeClass* documentClass, Opener opener);

    // Documents made by a template (CTypedDocTemplate_documents.cpp).
    CTypedDocTemplate* GetDocTemplate() const { return m_docTemplate; }
    // Reads the file into the document; false when it cannot.
    virtual bool OnOpenDocument(const CString& path) { return false; }
    // Brings the document's window up; the number of times it was asked.
    void Open(bool activate);
    int GetOpenCount() const { return m_openCount; }
    // Closes the document: its template forgets it and it is freed.
    void Close() { OnCloseDocument(); }
    void OnCloseDocument() override;
    bool IsReadOnly() const { return m_readOnly; }

    // The file name the document was read from, kept apart from its path
    // name, which a save-as may change.
    CString m_strFileName;

    // While locked the host does not delete the document (a document that a
    // library made for its own use).
    void LockAgainstDelete(bool lock) { m_lockedAgainstDelete = lock; }
    bool IsLockedAgainstDelete() const { return m_lockedAgainstDelete; }

private:
    bool m_lockedAgainstDelete = false;
    friend class CTypedDocTemplate;
    CSummaryInfo m_summaryInfo;
    CTypedDocTemplate* m_docTemplate = nullptr;
    bool m_readOnly = false;
    int m_openCount = 0;

public:
    // Shows the document in the host (CDocumentHost.h): a window where the
    // host has them, a record in a headless host.
    void Display();
    // The file name the host proposes when the document is first saved.
    void SetDefaultFileName(const CString& name) { m_defaultFileName = name; }
    const CString& GetDefaultFileName() const { return m_defaultFileName; }

private:
    CString m_defaultFileName;
};

// A kind of document the host can make and open. The host registers one
// template per document class at start-up (CTypedDocTemplate.cpp).
class CTypedDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CTypedDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CTypedDocTemplate() = default;
    // docStrings: the texts of DocStringIndex in order, separated by '\n'.
    CTypedDocTemplate(const CRuntimeClass* documentClass, const CString& docStrings);

    const CRuntimeClass* GetDocumentClass() const { return m_documentClass; }
    // False, and an empty text, when the template has no such text.
    bool GetDocString(CString& text, DocStringIndex index) const;
    void SetDocStrings(const CString& docStrings) { m_docStrings = docStrings; }

    // The registered templates: Add registers a template for its class and
    // keeps it until RemoveAll; a class that has one gets its texts replaced
    // and the same template back. Find gives the template of exactly that
    // class, null when none is registered.
    static CTypedDocTemplate* Add(const CRuntimeClass* documentClass, const CString& docStrings);
    static CTypedDocTemplate* Find(const CRuntimeClass* documentClass);
    static void RemoveAll();
    // Every registered template, in the order registered.
    static std::vector<const CTypedDocTemplate*> All();

    // The open documents of the template, in the order made; null at the end.
    CTypedDocument* FirstDocument(POSITION& pos) const;
    CTypedDocument* NextDocument(POSITION& pos) const;
    // A new empty document of the template's class (the class must be
    // creatable); null when it cannot be made.
    CTypedDocument* CreateNewDocument();
    // A new document read from the file, not to be saved; null when the
    // file cannot be read (nothing stays open then).
    CTypedDocument* OpenDocumentFileReadOnly(const CString& path, int, int);
    void RemoveDocument(CTypedDocument* document);
    ~CTypedDocTemplate() override;

    // A template of the application with its frame and view classes
    // (CTypedDocTemplate_views.cpp); flags and the third number are the
    // host's and kept as they are.
    CTypedDocTemplate(UINT flags, UINT resourceId, UINT extra, const CRuntimeClass* documentClass,
                      const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
    // The application's template of the resource id; null when none.
    static CTypedDocTemplate* Find(UINT resourceId);
    // A new document with its frame and view: OnNewDocument, the frame
    // (shown when visible), the view's OnInitialUpdate, the frame activated
    // when activate. A path opens the file instead. Null when the document
    // cannot be made (nothing stays open then).
    CTypedDocument* OpenDocument(const char* path, bool visible, bool activate, int);

    // A new untitled document of the template, made by the maker registered
    // for its class (a design document with its design) or, without one, as
    // CreateNewDocument makes it; null, with the last error set, when it
    // cannot be made (CTypedDocTemplate_new.cpp). The argument is the
    // host's (make it visible) and is not looked at.
    CTypedDocument* NewDocument(bool = true);
    using DocumentMaker = CTypedDocument* (*)(const CRuntimeClass* documentClass);
    static void RegisterDocumentMaker(const CRuntimeClass* documentClass, DocumentMaker maker);

private:
    std::vector<CTypedDocument*> m_documents;

private:
    const CRuntimeClass* m_documentClass = nullptr;
    CString m_docStrings;
};
