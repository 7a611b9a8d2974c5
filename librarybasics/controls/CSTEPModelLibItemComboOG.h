#pragma once

#include "librarybasics/controls/CLibItemComboOG.h"

// The grid cell of STEP model files, the twin of CSTEPModelLibItemCombo: the
// grid's generic fill lists every enabled model of the STEP model folders.
class CADDLESTONE_API CSTEPModelLibItemComboOG : public CLibItemComboOG {
    DECLARE_DYNCREATE(CSTEPModelLibItemComboOG)
public:
    // The grid control id, that of the string "Grid DXF Item Type Class".
    static constexpr UINT kGridId = 18739;

    CSTEPModelLibItemComboOG();
    void ListAllModels(const CString& text);
    UINT GetOGid() const override { return kGridId; }
    void Fill(void* data, const CString& text) override;
    using CLibItemComboOG::Fill;

protected:
    void ListItemsInLibrary(const CString& folder) override;
};
