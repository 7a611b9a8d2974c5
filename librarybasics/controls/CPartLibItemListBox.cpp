/*
 * Fills the list with the parts that pass m_match, handing AddName each pin count as text for the
 * pin filter; parts left out only raise the item count.
 */
#include "librarybasics/controls/CPartLibItemListBox.h"

#include "librarybasics/controls/PartLibraryWalk.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"

IMPLEMENT_DYNCREATE(CPartLibItemListBox, CLibItemListBox)

void CPartLibItemListBox::ListItemsInLibrary(const CString& library) {
    WalkPartLibrary(library, [&](CLibraryIterator& item) {
        if (m_match.Match(&item)) {
            CString pins;
            // The same attribute that CPartMatchInfo compares with its pin count.
            item.GetAttribute(1, pins);
            AddName(item.GetName(), library, pins);
        } else {
            IncrementNumOfItems();
        }
    });
}

void CPartLibItemListBox::ListItemsInDesign(CDesign* design) {
    if (!design) return;
    m_match.Check();
    POSITION pos;
    for (CPart* part = design->FirstPart(pos); part; part = design->NextPart(pos)) {
        // Starting at -1 searches the whole list; LB_ERR is negative, so a miss gives false.
        const bool listed = SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text(part->GetName())) >= 0;
        if (!listed && m_match.Match(part, 0))
            AddName(part->GetName(), CString(), CString::Formatted("%d", part->GetPinCount()));
        else
            IncrementNumOfItems();
    }
}
