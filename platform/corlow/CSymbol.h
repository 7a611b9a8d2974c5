#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

#include <vector>

// A symbol of a design: a footprint on a board, a schematic symbol. Owned by
// its design.
class CSymbol : public CDesignItem {
public:
    CSymbol(const CString& name, int symbolType) : m_name(name), m_symbolType(symbolType) {}

    const CString& GetName() const { return m_name; }
    // SymbolType in DesignAttributeIds.h; 0 for an ordinary symbol.
    int GetSymbolType() const { return m_symbolType; }

    // The version of the library symbol it was loaded from.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    // A document symbol (a title block, a frame) rather than the symbol of a
    // component.
    bool IsDocSymbol() const { return m_docSymbol; }
    void SetDocSymbol(bool doc) { m_docSymbol = doc; }
    // The names of its pads, in order.
    std::vector<CString>& PadNames() { return m_padNames; }
    const std::vector<CString>& PadNames() const { return m_padNames; }
    int GetPadCount() const { return static_cast<int>(m_padNames.size()); }

    // The associated parts the symbol brings along.
    CAssocPartList& AssocParts() { return m_assocParts; }
    const CAssocPartList& AssocParts() const { return m_assocParts; }
    CAssocPart* FindAssocPart(const CString& name) const { return m_assocParts.FindAssocPart(name); }
    CAssocPart* AddAssocPart(const CString& name, int quantity) { return m_assocParts.AddAssocPart(name, quantity); }
    CAssocPart* FirstAssocPart(POSITION& pos) const { return m_assocParts.FirstAssocPart(pos); }
    CAssocPart* NextAssocPart(POSITION& pos) const { return m_assocParts.NextAssocPart(pos); }

private:
    CString m_name;
    int m_symbolType;
    int m_version = 0;
    bool m_docSymbol = false;
    std::vector<CString> m_padNames;
    CAssocPartList m_assocParts;
};
