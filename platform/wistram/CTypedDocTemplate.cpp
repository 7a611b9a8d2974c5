/*
 * Holds the process-wide registry of document templates, keyed by document class, and reads single
 * texts out of a template's joined strings. The registry owns its templates; callers get plain
 * pointers that last until RemoveAll.
 */
#include "platform/wistram/CTypedDocument.h"

#include <memory>
#include <vector>

namespace {

// The registry of templates; filled by the host on its user-interface thread.
std::vector<std::unique_ptr<CTypedDocTemplate>>& Templates() {
    static std::vector<std::unique_ptr<CTypedDocTemplate>> templates;
    return templates;
}

} // namespace

CTypedDocTemplate::CTypedDocTemplate(const CRuntimeClass* documentClass, const CString& docStrings)
    : m_documentClass(documentClass), m_docStrings(docStrings) {}

bool CTypedDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    text.Empty();
    int start = 0;
    // Skips one separator per step: for "A\nB\nC" and index 2, start goes 0, 2, 4 and the text is
    // "C". Too few separators give false, as does an empty text between two of them.
    for (int i = 0; i < static_cast<int>(index); ++i) {
        start = m_docStrings.Find('\n', start);
        if (start < 0) return false;
        ++start;
    }
    int end = m_docStrings.Find('\n', start);
    text = end < 0 ? m_docStrings.Mid(start) : m_docStrings.Mid(start, end - start);
    return !text.IsEmpty();
}

CTypedDocTemplate* CTypedDocTemplate::Add(const CRuntimeClass* documentClass, const CString& docStrings) {
    if (CTypedDocTemplate* existing = Find(documentClass)) {
        existing->SetDocStrings(docStrings);
        return existing;
    }
    Templates().push_back(std::make_unique<CTypedDocTemplate>(documentClass, docStrings));
    // The vector may move its unique_ptrs as it grows, but the templates stay put, so earlier
    // pointers hold.
    return Templates().back().get();
}

CTypedDocTemplate* CTypedDocTemplate::Find(const CRuntimeClass* documentClass) {
    if (!documentClass) return nullptr;
    for (const auto& t : Templates())
        if (t->GetDocumentClass() == documentClass) return t.get();
    return nullptr;
}

void CTypedDocTemplate::RemoveAll() {
    // Destroying a template also closes its open documents.
    Templates().clear();
}

std::vector<const CTypedDocTemplate*> CTypedDocTemplate::All() {
    std::vector<const CTypedDocTemplate*> all;
    for (const auto& t : Templates()) all.push_back(t.get());
    return all;
}
