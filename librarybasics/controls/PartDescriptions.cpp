/*
 * Looks up a part's description by opening part libraries read-only, one at a time, and closing
 * each before its answer is used.
 */
#include "librarybasics/controls/PartDescriptions.h"

#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/TextUtilities.h"

#include <memory>

// found tells a part whose description is empty from a part that is missing, as both return an
// empty string.
CString ReadPartDescription(const CString& library, const CString& name, bool& found) {
    found = false;
    if (library.IsEmpty()) return CString();
    auto* document = static_cast<CPartLibrary*>(
        CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPartLibrary), ExpandVariables(library), false));
    if (!document) return CString();
    std::unique_ptr<CPart> part(document->Read(name, true));
    // The part is owned separately, so the document can be closed before the result is checked and
    // a missing part closes it too.
    document->OnCloseDocument();
    if (!part) return CString();
    found = true;
    return part->GetDescription();
}

CString FindPartDescription(CLibraryList* list, const CString& name) {
    if (!list) return CString();
    CBusyCursor busy;
    const BYTE enumeration = list->m_bCheckExists;
    list->m_bCheckExists = 0;
    CString description;
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        bool found = false;
        description = ReadPartDescription(file, name, found);
        // Leaves by break, not return, so that the list's flag is restored below. A part found
        // with an empty description still ends the search.
        if (found) break;
    }
    list->m_bCheckExists = enumeration;
    return description;
}
