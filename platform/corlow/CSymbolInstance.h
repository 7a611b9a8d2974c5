#pragma once

#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CList.h"

#include <memory>
#include <vector>

class CComponent;
class CSymbol;

// One use of a symbol by a component (a gate of a schematic part, the
// footprint of a board component). It owns the areas placed with it.
class CSymbolInstance : public CDesignItem {
public:
    CSymbolInstance(CComponent* owner, CSymbol* symbol) : m_owner(owner), m_symbol(symbol) {}

    CComponent* GetOwner() const { return m_owner; }
    CSymbol* GetSymbol() const { return m_symbol; }
    // False until the instance is placed on a page or board.
    bool IsPlaced() const { return m_placed; }
    void SetPlaced(bool placed) { m_placed = placed; }

    CArea* AddArea();
    CArea* FirstArea(POSITION& pos) const;
    CArea* NextArea(POSITION& pos) const;

private:
    CComponent* m_owner;
    CSymbol* m_symbol;
    bool m_placed = true;
    std::vector<std::unique_ptr<CArea>> m_areas;
};
