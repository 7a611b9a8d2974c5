/*
 * Opens documents read-only through functions registered per document class. RegisterOpener fills
 * the table, and OpenReadOnly searches it from the requested class up through its bases.
 */
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/WistramStrings.h"

#include <vector>

namespace {

struct OpenerEntry {
    const CRuntimeClass* documentClass;
    CTypedDocument::Opener opener;
};

// Filled while the libraries load, read afterwards: one thread.
std::vector<OpenerEntry>& Openers() {
    static std::vector<OpenerEntry> openers;
    return openers;
}

} // namespace

void CTypedDocument::RegisterOpener(const CRuntimeClass* documentClass, Opener opener) {
    for (OpenerEntry& entry : Openers())
        if (entry.documentClass == documentClass) {
            entry.opener = opener;
            return;
        }
    Openers().push_back({documentClass, opener});
}

CTypedDocument* CTypedDocument::OpenReadOnly(const CRuntimeClass* documentClass, const CString& path, bool) {
    // Classes form the outer loop, so the nearest base wins whatever the order of registration.
    // The opener still receives the class asked for, and its result, even null, is final.
    for (const CRuntimeClass* c = documentClass; c; c = c->m_pBaseClass)
        for (const OpenerEntry& entry : Openers())
            if (entry.documentClass == c) return entry.opener(documentClass, path);
    CAppError::SetLastError(IDS_WISTRAM_CANNOT_OPEN_DOCUMENT, path);
    return nullptr;
}
