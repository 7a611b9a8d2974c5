/*
 * Opens a part or symbol library, builds an index of its items and hands an iterator over them to
 * a callback, through one template for both kinds.
 */
#include "librarybasics/controls/PartLibraryWalk.h"

#include "librarybasics/controls/LibraryItemIndex.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/TextUtilities.h"

#include <memory>

namespace {
struct LibraryDocumentCloser {
    void operator()(CLibraryDocument* document) const {
        if (document) document->OnCloseDocument();
    }
};

// Takes over the opened library, null included, so callers pass the result of opening unchecked.
// The closer works on the base class, while opened keeps the derived type for GetFile.
template <class Library>
void Walk(Library* opened, const std::function<void(CLibraryIterator& item)>& visit) {
    std::unique_ptr<CLibraryDocument, LibraryDocumentCloser> library(opened);
    if (!library || !opened->GetFile()) return;
    CLibraryIndex index;
    FillLibraryItemIndex(*opened->GetFile(), index);
    // The iterator is built on the index and the library and ends with this call, so visit must
    // not keep the reference it gets.
    CLibraryIterator it(index, library.get());
    for (CLibraryItem* item = it.FirstItem(); item; item = it.NextItem()) visit(it);
}
} // namespace

void WalkPartLibrary(const CString& library, const std::function<void(CLibraryIterator& item)>& visit) {
    auto* opened = dynamic_cast<CPartLibrary*>(
        CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPartLibrary), ExpandVariables(library), false));
    Walk(opened, visit);
}

void WalkSymbolLibrary(const CString& library, const std::function<void(CLibraryIterator& item)>& visit) {
    Walk(CSymbolLibrary::OpenReadOnly(ExpandVariables(library)), visit);
}
