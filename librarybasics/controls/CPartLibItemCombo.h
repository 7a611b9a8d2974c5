#pragma once

#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/CPartMatchInfo.h"

// The combo of parts: from part libraries through their item index, or the
// parts of a design, sorted by name; both through the part filter.
class CADDLESTONE_API CPartLibItemCombo : public CLibItemCombo {
    DECLARE_DYNCREATE(CPartLibItemCombo)
public:
    CPartLibItemCombo();
    CPartMatchInfo* GetMatch() { return &m_match; }

protected:
    void ListItemsInDesign(CDesign* design) override;
    void ListItemsInLibrary(const CString& library) override;

private:
    CPartMatchInfo m_match;
};
