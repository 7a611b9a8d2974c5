#pragma once

#include "librarybasics/controls/CLibItemListBox.h"
#include "librarybasics/controls/CPartMatchInfo.h"

// The list of parts, with each part's pin count for the pin filter: from
// part libraries through their item index, or the parts of a design in the
// design's order.
class CADDLESTONE_API CPartLibItemListBox : public CLibItemListBox {
    DECLARE_DYNCREATE(CPartLibItemListBox)
public:
    CPartMatchInfo* GetMatch() { return &m_match; }

protected:
    void ListItemsInDesign(CDesign* design) override;
    void ListItemsInLibrary(const CString& library) override;

private:
    CPartMatchInfo m_match;
};
