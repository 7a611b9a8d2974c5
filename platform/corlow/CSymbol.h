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

    // The version of the library symbol it was loaded from.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    // A document symbol (a title block, a frame) rather than the symbol of a
    // component.
    bool IsDocSymbol() const { return m_docSymbol; }
    void SetDocSymbol(bool doc) { m_docSymbol = doc; }
    int GetPadCount() const { return static_cast<int>(Pads().size()); }

    // The associated parts the symbol brings along (the symbol is their list).
    CAssocPartList& AssocParts() { return *this; }
    const CAssocPartList& AssocParts() const { return *this; }

private:
    CString m_name;
    int m_symbolType;
    int m_version = 0;
    bool m_docSymbol = false;
};
