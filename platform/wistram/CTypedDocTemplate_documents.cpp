// The open documents of a document template.
#include "platform/wistram/CTypedDocument.h"

#include <algorithm>
#include <cstdint>

void CTypedDocument::Open(bool) {
    ++m_openCount;
}

void CTypedDocument::OnCloseDocument() {
    // Leaves the template's list before the base class closes the document, so the list never
    // holds a closed one.
    if (m_docTemplate) m_docTemplate->RemoveDocument(this);
    COleDocument::OnCloseDocument();
}

// CTypedDocument::OnCloseDocument calls RemoveDocument, which shortens the list, so the loop ends.
CTypedDocTemplate::~CTypedDocTemplate() {
    // Documents still open go with their template.
    while (!m_documents.empty()) m_documents.back()->OnCloseDocument();
}

CTypedDocument* CTypedDocTemplate::FirstDocument(POSITION& pos) const {
    // The position is the index plus one, because null has to mean the end. With two documents, 1
    // and 2 yield them, and 3 yields null and resets pos. Closing a document during a walk moves
    // the later ones down by one.
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return NextDocument(pos);
}

CTypedDocument* CTypedDocTemplate::NextDocument(POSITION& pos) const {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_documents.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_documents[index - 1];
}

CTypedDocument* CTypedDocTemplate::CreateNewDocument() {
    CObject* made = m_documentClass ? m_documentClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CTypedDocument*>(made);
    if (!document) {
        // The class made an object of another type, or none; deleting null does nothing.
        delete made;
        return nullptr;
    }
    // OnCloseDocument needs this pointer to find the list it must leave.
    document->m_docTemplate = this;
    m_documents.push_back(document);
    return document;
}

CTypedDocument* CTypedDocTemplate::OpenDocumentFileReadOnly(const CString& path, int, int) {
    CTypedDocument* document = CreateNewDocument();
    if (!document) return nullptr;
    if (!document->OnOpenDocument(path)) {
        // Takes the document out of the list again, so a failed read leaves nothing open.
        document->OnCloseDocument();
        return nullptr;
    }
    document->m_readOnly = true;
    document->SetPathName(path, false);
    document->m_strFileName = path;
    return document;
}

void CTypedDocTemplate::RemoveDocument(CTypedDocument* document) {
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
    document->m_docTemplate = nullptr;
}
