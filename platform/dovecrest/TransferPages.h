#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

// The pages of the host's data-transfer wizard that the framework offers
// importers, as headless forms: each page knows the name it was made for
// and whether the transfer replaces what is there. The wizard owns the pages
// it is given.
class CTransferPage : public CWnd {
    DECLARE_DYNAMIC(CTransferPage)
public:
    CTransferPage(const CString& name, bool replace) : m_name(name), m_replace(replace) {}

    const CString& GetName() const { return m_name; }
    bool GetReplace() const { return m_replace; }

private:
    CString m_name;
    bool m_replace;
};

#define DOVECREST_TRANSFER_PAGE(class_name)                                                      \
    class class_name : public CTransferPage {                                                    \
        DECLARE_DYNAMIC(class_name)                                                              \
    public:                                                                                      \
        explicit class_name(const CString& name, bool replace = true) : CTransferPage(name, replace) {} \
    };

// Library pages.
DOVECREST_TRANSFER_PAGE(CTransferPartLibraryPage)
DOVECREST_TRANSFER_PAGE(CTransferPcbSymbolLibraryPage)
DOVECREST_TRANSFER_PAGE(CTransferScmSymbolLibraryPage)
// Technology pages (made with the name alone).
DOVECREST_TRANSFER_PAGE(CTransferPcbTechnologyPage)
DOVECREST_TRANSFER_PAGE(CTransferScmTechnologyPage)
// Design pages.
DOVECREST_TRANSFER_PAGE(CTransferPcbDesignPage)
DOVECREST_TRANSFER_PAGE(CTransferScmDesignPage)
// Profile pages.
DOVECREST_TRANSFER_PAGE(CTransferPcbProfilePage)
DOVECREST_TRANSFER_PAGE(CTransferScmProfilePage)

#undef DOVECREST_TRANSFER_PAGE
