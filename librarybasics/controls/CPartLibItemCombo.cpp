/*
 * Fills the combo with the parts of a library or a design that pass m_match; a part left out still
 * raises the item count.
 */
#include "librarybasics/controls/CPartLibItemCombo.h"

#include "librarybasics/controls/PartLibraryWalk.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/wistram/CSortedStringList.h"

IMPLEMENT_DYNCREATE(CPartLibItemCombo, CLibItemCombo)

CPartLibItemCombo::CPartLibItemCombo() { SetShowLibName(false); }

void CPartLibItemCombo::ListItemsInLibrary(const CString& library) {
    WalkPartLibrary(library, [&](CLibraryIterator& item) {
        if (m_match.Match(&item)) AddName(item.GetName(), library);
        else IncrementNumOfItems();
    });
}

void CPartLibItemCombo::ListItemsInDesign(CDesign* design) {
    if (!design) return;
    m_match.Check();
    CSortedStringList names(2);
    POSITION pos;
    for (CPart* part = design->FirstPart(pos); part; part = design->NextPart(pos)) {
        if (FindStringExact(-1, part->GetName()) < 0 && m_match.Match(part, 0)) names.Add(part->GetName());
        else IncrementNumOfItems();
    }
    // Gathered first and added here so that they arrive in sorted order; the check above therefore
    // sees only names listed before this walk.
    for (const CString* name = names.FirstString(pos); name; name = names.NextString(pos)) AddName(*name, CString());
}
