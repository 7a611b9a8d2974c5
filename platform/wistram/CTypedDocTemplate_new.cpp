// New untitled documents of a template.
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/WistramStrings.h"

#include <vector>

namespace {

// Ties a document class to the function that makes its documents.
struct MakerEntry {
    const CRuntimeClass* documentClass;
    CTypedDocTemplate::DocumentMaker maker;
};

// Filled while the libraries load, read afterwards: one thread.
std::vector<MakerEntry>& Makers() {
    static std::vector<MakerEntry> makers;
    return makers;
}

} // namespace

void CTypedDocTemplate::RegisterDocumentMaker(const CRuntimeClass* documentClass, DocumentMaker maker) {
    // Registering a class again replaces its maker, so a class has at most one entry.
    for (MakerEntry& entry : Makers())
        if (entry.documentClass == documentClass) {
            entry.maker = maker;
            return;
        }
    Makers().push_back({documentClass, maker});
}

CTypedDocument* CTypedDocTemplate::NewDocument(bool) {
    // Only the exact class counts; a maker registered for a base class is not used.
    for (const MakerEntry& entry : Makers())
        if (entry.documentClass == m_documentClass) {
            CTypedDocument* document = entry.maker(m_documentClass);
            // A maker that returns null is not the end: control falls through to CreateNewDocument
            // below.
            if (!document) break;
            // The same two steps CreateNewDocument takes, since a maker's document does not pass
            // through it.
            document->m_docTemplate = this;
            m_documents.push_back(document);
            return document;
        }
    if (CTypedDocument* document = CreateNewDocument()) return document;
    CAppError::SetLastError(IDS_WISTRAM_CANNOT_MAKE_DOCUMENT,
                            m_documentClass ? m_documentClass->m_lpszClassName : "unknown");
    return nullptr;
}
