#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/wistram/CSummaryInfo.h"

// A document of one of the host's document templates, with its summary
// information.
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

private:
    CSummaryInfo m_summaryInfo;
};

// A kind of document the host can make and open. The host registers one
// template per document class at start-up (CTypedDocTemplate.cpp).
class CTypedDocTemplate : public CObject {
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

private:
    const CRuntimeClass* m_documentClass = nullptr;
    CString m_docStrings;
};
