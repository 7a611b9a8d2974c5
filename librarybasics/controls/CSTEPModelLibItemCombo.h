#pragma once

#include "librarybasics/controls/CLibItemCombo.h"

// The combo of STEP model files: the files with the STEP extensions of the
// file-type table in the enabled STEP model folders, offered in the order
// found without the item index, each file once.
class CADDLESTONE_API CSTEPModelLibItemCombo : public CLibItemCombo {
    DECLARE_DYNCREATE(CSTEPModelLibItemCombo)
public:
    CSTEPModelLibItemCombo();
    // Every enabled folder of the STEP model list; the window is not emptied
    // first and the text is not consulted.
    void ListAllModels(const CString& text);
    // The generic fill of a combo: all models.
    void Fill(void* data, const CString& text);
    using CLibItemCombo::Fill;

protected:
    void ListItemsInLibrary(const CString& folder) override;
};
