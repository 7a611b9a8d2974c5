#pragma once

#include "librarybasics/controls/CLibItemCombo.h"
#include "platform/wistram/CSmartComboBoxOG.h"

extern template class CADDLESTONE_API TLibItemCombo<CClosedSmartComboBoxOG>;

// The library item combo as a grid cell: it behaves as CLibItemCombo, with
// the grid's reset emptying it and a chunk size of its own.
class CADDLESTONE_API CLibItemComboOG : public TLibItemCombo<CClosedSmartComboBoxOG> {
    DECLARE_DYNCREATE(CLibItemComboOG)
public:
    CRuntimeClass* GetControlRuntimeClass() const override { return GetRuntimeClass(); }
};
