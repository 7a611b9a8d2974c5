#pragma once

#include "platform/corlow/CArea.h"
#include "platform/corlow/CBaseDesign.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/SymbolItems.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"
#include "platform/mfc/CList.h"

#include <memory>
#include <vector>

class CComponent;
class CLayer;
class CPage;
class CSymbol;

// One use of a symbol by a component (a gate of a schematic part, the
// footprint of a board component). It owns the areas placed with it and,
// as every base design, its pads.
class CSymbolInstance : public CBaseDesign {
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

    // The symbol's type; 0 without a symbol.
    int GetSymbolType() const override;
    CSymbolInstance* GetSymbolInstance() const override { return const_cast<CSymbolInstance*>(this); }

    // An unplaced instance waits in the bin; once used (its pads joined to
    // nets) its scope, the block instance it belongs to, says where it may
    // go. Null scope: anywhere.
    bool IsUsed() const { return m_used; }
    void SetIsUsed(bool used) { m_used = used; }
    CDesignItem* GetScope() const { return m_scope; }
    void SetScope(CDesignItem* scope) { m_scope = scope; }
    // The page a schematic instance stands on; null on a board.
    CPage* GetPage() const { return m_page; }
    void SetPage(CPage* page) { m_page = page; }
    // Placement: position and rotation (1/100000 degree).
    const CPoint& GetPosition() const { return m_position; }
    void SetPosition(const CPoint& position) { m_position = position; }
    int GetRotation() const { return m_rotation; }
    void SetRotation(int rotation) { m_rotation = rotation; }

    // Where the instance shows its attributes, copied from its symbol when
    // placed (CSymbolInstance_place.cpp).
    CValuePositions& ValuePositions() { return m_valuePositions; }
    const CValuePositions& ValuePositions() const { return m_valuePositions; }
    // Placement by turning and mirroring (about its position when centre is
    // the sentinel point, both coordinates -2147483647).
    bool IsMirrored() const { return m_mirrored; }
    void Rotate(const CAngle& angle);
    void RotateBy(const CAngle& angle, const CPoint& centre);
    void Mirror(bool mirror, const CPoint& centre);
    // A point of the symbol on the board: mirrored in y, turned, moved.
    CPoint ToBoard(const CPoint& symbolPoint) const;
    CPoint FromBoard(const CPoint& boardPoint) const;
    CAngle AngleToBoard(const CAngle& symbolAngle) const;

private:
    CValuePositions m_valuePositions;
    bool m_mirrored = false;

private:
    CComponent* m_owner;
    CSymbol* m_symbol;
    bool m_placed = true;
    std::vector<std::unique_ptr<CArea>> m_areas;
    bool m_used = false;
    CDesignItem* m_scope = nullptr;
    CPage* m_page = nullptr;
    CPoint m_position;
    int m_rotation = 0;

public:
    // A block port: an instance of a symbol of type 1 (SymbolType::kBlockPort).
    bool IsBlockPort() const { return GetSymbolType() == 1; }

    // Draws the instance with another symbol from now on (its pads are the
    // caller's to make again).
    void SetSymbol(CSymbol* symbol) { m_symbol = symbol; }

    // A board instance whose pads differ from its footprint's (deviant),
    // whether it shows its component's name and its pins' values.
    bool IsDeviant() const { return m_deviant; }
    void SetDeviant(bool deviant) { m_deviant = deviant; }
    bool GetNameDisplayed() const { return m_nameDisplayed; }
    void SetNameDisplayed(bool shown) { m_nameDisplayed = shown; }
    bool GetPinValuesDisplayed() const { return m_pinValuesDisplayed; }
    void SetPinValuesDisplayed(bool shown) { m_pinValuesDisplayed = shown; }

private:
    bool m_deviant = false;
    bool m_nameDisplayed = true;
    bool m_pinValuesDisplayed = false;

public:
    // The layer a board instance stands on: null for an ordinary component;
    // a copper layer inside the stack for an embedded one.
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }

private:
    CLayer* m_layer = nullptr;

public:
    // Puts the instance at the position with the rotation and side, its
    // areas (kept in board coordinates) carried along (CSymbolInstance_move.cpp).
    void MoveTo(const CPoint& position, int rotation, bool mirrored);

public:
    // The scale the symbol is drawn at (1 for its own size).
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }

private:
    double m_scale = 1.0;
};
