#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CBaseDesign.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

// A symbol of a design: a footprint on a board, a schematic symbol. Owned by
// its design. Its pads are the definition's; it lists the associated parts
// its footprint brings along.
class CSymbol : public CBaseDesign, public CAssocPartList {
public:
    CSymbol(const CString& name, int symbolType) : m_name(name), m_symbolType(symbolType) {}

    const CString& GetName() const { return m_name; }
    // SymbolType in DesignAttributeIds.h; 0 for an ordinary symbol.
    int GetSymbolType() const override { return m_symbolType; }

private:
    CString m_name;
    int m_symbolType;
};
