/*
 * Searches the part libraries in list order for the first one that holds a part and copies its
 * declared attribute name flags into a design.
 */
#include "librarybasics/controls/PartAttributeFlags.h"

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/Libraries.h"

#include <memory>

namespace {
// Closes through OnCloseDocument instead of delete, so that each continue or return in the search
// also closes the library it had open.
struct LibraryCloser {
    void operator()(CPartLibrary* library) const {
        if (library) library->OnCloseDocument();
    }
};
} // namespace

void AdoptLibraryAttributeFlags(CDesign* design, const CString& partName) {
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    if (!design || !list) return;
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        std::unique_ptr<CPartLibrary, LibraryCloser> library(CPartLibrary::OpenReadOnly(file));
        if (!library || !library->Contains(partName) || !library->GetFile()) continue;
        // Refers into the open library's file, so it may be used only while library is held.
        const auto& document = library->GetFile()->Document();
        auto names = document.find("attributeNames");
        // The first library holding the part settles the matter: if it declares no names, later
        // libraries are not asked.
        if (names == document.end()) return;
        for (const auto& name : *names)
            design->SetAttributeNameFlags(CString(name.value("name", std::string())), name.value("flags", 0));
        return;
    }
}
