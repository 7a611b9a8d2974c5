#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CDesign;
class CSymbol;

// A component of a design: its name (R1, U3), its attributes and the symbol
// instances it is drawn with, which it owns.
class CComponent : public CDesignItem {
public:
    CComponent(CDesign* design, const CString& name) : m_design(design), m_name(name) {}
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    CDesign* GetDesign() const { return m_design; }
    const CString& GetName() const { return m_name; }

    CSymbolInstance* AddSymbolInstance(CSymbol* symbol);
    // In the order added; null after the last.
    CSymbolInstance* FirstSymbolInstance(POSITION& pos) const;
    CSymbolInstance* NextSymbolInstance(POSITION& pos) const;
    CSymbolInstance* FirstSymbolInstance() const;

private:
    CDesign* m_design;
    CString m_name;
    std::vector<std::unique_ptr<CSymbolInstance>> m_instances;
};
