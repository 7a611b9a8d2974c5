#pragma once

#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/CSymMatchInfo.h"

// The combo of symbols: from symbol libraries through their item index, or
// the symbols (or document symbols) of a design, through the symbol filter.
// With the type criterion on, the item count holds only the symbols of the
// accepted types, listed or not.
class CADDLESTONE_API CSymLibItemCombo : public CLibItemCombo {
    DECLARE_DYNCREATE(CSymLibItemCombo)
public:
    CSymMatchInfo* GetMatch() { return &m_match; }
    void UseDocSymbols(bool use) { m_useDocSymbols = use; }

protected:
    void ListItemsInDesign(CDesign* design) override;
    void ListItemsInLibrary(const CString& library) override;

private:
    CSymMatchInfo m_match;
    bool m_useDocSymbols = false;
};
