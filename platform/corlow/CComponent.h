#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CDesign;
class CSymbol;
class CPart;
class CPartRep;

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

    // The design's part the component is made of and the representation it
    // is drawn with; null for a component made without one.
    CPart* GetPart() const { return m_part; }
    void SetPart(CPart* part) { m_part = part; }
    const CPartRep* GetPartRep() const { return m_partRep; }
    void SetPartRep(const CPartRep* rep) { m_partRep = rep; }
    // The footprint asked for on a board, also when no library held it.
    const CString& GetFootprintName() const { return m_footprintName; }
    void SetFootprintName(const CString& name) { m_footprintName = name; }

private:
    CPart* m_part = nullptr;
    const CPartRep* m_partRep = nullptr;
    CString m_footprintName;

    CDesign* m_design;
    CString m_name;
    std::vector<std::unique_ptr<CSymbolInstance>> m_instances;
};
