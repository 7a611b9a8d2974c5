/*
 * Collects symbol names from a library or a design into the item index, after asking the match
 * filter about each symbol. AddName only gathers; the base's FillFromIndex later moves the names
 * to the window and counts them there.
 */
#include "librarybasics/controls/CSymLibItemCombo.h"

#include "librarybasics/controls/PartLibraryWalk.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CLibraryIndex.h"

IMPLEMENT_DYNCREATE(CSymLibItemCombo, CLibItemCombo)

void CSymLibItemCombo::ListItemsInLibrary(const CString& library) {
    CBusyCursor busy;
    m_match.Check();
    const bool typeFiltered = m_match.IsMatchingSymbolType();
    WalkSymbolLibrary(library, [&](CLibraryIterator& item) {
        // Only a rejected symbol is counted here, since an added one is counted when FillFromIndex
        // passes it to AddNameToList.
        if (m_match.Match(&item)) AddName(item.GetName(), library);
        else if (!typeFiltered || m_match.MatchSymbolType(&item)) IncrementNumOfItems();
    });
}

void CSymLibItemCombo::ListItemsInDesign(CDesign* design) {
    if (!design) return;
    m_match.Check();
    const bool typeFiltered = m_match.IsMatchingSymbolType();
    POSITION pos;
    for (CSymbol* symbol = design->FirstSymbol(pos); symbol; symbol = design->NextSymbol(pos)) {
        if (symbol->IsDocSymbol() != m_useDocSymbols) continue;
        // A name already in the window is not added again, but may still be counted.
        if (FindStringExact(-1, symbol->GetName()) < 0 && m_match.Match(static_cast<CBaseDesign*>(symbol)))
            AddName(symbol->GetName(), CString());
        else if (!typeFiltered || m_match.MatchSymbolType(static_cast<CBaseDesign*>(symbol)))
            IncrementNumOfItems();
    }
}
