/*
 * Chooses a transfer wizard page by looking up the page type and data type in a table and calling
 * the factory function of the matching row.
 */
#include "protelimport/entry/EntryPoints.h"

#include "designbasics/datatypes/DataTypes.h"
#include "platform/dovecrest/TransferPages.h"

#include <new>

namespace {

enum PageType { kTechnologyPage = 0, kLibraryPage = 1, kDesignPage = 2, kProfilePage = 3 };

// Without memory this gives null, the same answer as for a pair that has no row. Exceptions from
// the page's constructor are caught in TransferWizardPage.
template <typename Page>
CTransferPage* Make(const CString& name) {
    return new (std::nothrow) Page(name, true);
}

// For the technology pages, which are built from the name alone, without the second argument that
// Make passes.
template <typename Page>
CTransferPage* MakeWithName(const CString& name) {
    return new (std::nothrow) Page(name);
}

struct PageChoice {
    int pageType;
    UINT dataType;
    CTransferPage* (*make)(const CString& name);
};

// Both columns are compared for equality, not as bits, so a data type that combines two of these
// values finds no page. Each pair occurs once, so the order of the rows does not matter.
const PageChoice kPages[] = {
    {kLibraryPage, DataType::CompLib, &Make<CTransferPartLibraryPage>},
    {kLibraryPage, DataType::PcbSymLib, &Make<CTransferPcbSymbolLibraryPage>},
    {kLibraryPage, DataType::ScmSymLib, &Make<CTransferScmSymbolLibraryPage>},
    {kTechnologyPage, DataType::PcbAscii, &MakeWithName<CTransferPcbTechnologyPage>},
    {kTechnologyPage, DataType::ScmAscii, &MakeWithName<CTransferScmTechnologyPage>},
    {kDesignPage, DataType::PcbAscii, &Make<CTransferPcbDesignPage>},
    {kDesignPage, DataType::ScmAscii, &Make<CTransferScmDesignPage>},
    {kProfilePage, DataType::PcbAscii, &Make<CTransferPcbProfilePage>},
    {kProfilePage, DataType::ScmAscii, &Make<CTransferScmProfilePage>},
};

} // namespace

extern "C" CTransferPage* TransferWizardPage(int pageType, UINT dataType, const CString& name) {
    try {
        for (const PageChoice& choice : kPages)
            if (choice.pageType == pageType && choice.dataType == dataType) return choice.make(name);
    } catch (...) {
        // A page that cannot be made is no page.
    }
    return nullptr;
}
