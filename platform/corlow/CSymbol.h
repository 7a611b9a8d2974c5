#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CBaseDesign.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/SymbolItems.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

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
    // Its drawing, relative to nothing: items are at their own positions and
    // the origin says where the symbol's reference point is. Items are owned
    // by the symbol and kept in the order added.
    // The library drawing below (free pads, coppers, texts) and the design
    // items of CBaseDesign are kept apart; both ways of adding stay visible.
    using CBaseDesign::AddPad;
    using CBaseDesign::AddCopper;
    const CPoint& GetOrigin() const { return m_origin; }
    void SetOrigin(const CPoint& origin) { m_origin = origin; }
    CFreePad* AddPad(std::unique_ptr<CFreePad> pad) { return Add(m_pads, std::move(pad)); }
    CFreeCopper* AddCopper(std::unique_ptr<CFreeCopper> copper) { return Add(m_coppers, std::move(copper)); }
    CFreeText* AddText(std::unique_ptr<CFreeText> text) { return Add(m_texts, std::move(text)); }
    int CountPads() const { return static_cast<int>(m_pads.size()); }
    int CountCoppers() const { return static_cast<int>(m_coppers.size()); }
    int CountTexts() const { return static_cast<int>(m_texts.size()); }
    // Index from 0, in the order added.
    CFreePad* GetPad(int index) const { return m_pads[index].get(); }
    const CFreeCopper* GetCopper(int index) const { return m_coppers[index].get(); }
    const CFreeText* GetText(int index) const { return m_texts[index].get(); }
    // Where the symbol shows its values (kind 1: the component's name).
    CValuePositions& ValuePositions() { return m_valuePositions; }
    const CValuePosition* FindValuePosition(int kind, bool create = false) const {
        return m_valuePositions.FindValuePosition(kind, create);
    }

    void SetName(const CString& name) { m_name = name; }
    // A footprint's drawing beside its pads and coppers: doc shapes (no
    // layer: on none), areas, and the attribute positions of ValuePositions
    // (kind 1 the component's name, 5 its part, or named).
    std::vector<std::unique_ptr<CDocShape>>& DocShapes() { return m_docShapes; }
    const std::vector<std::unique_ptr<CDocShape>>& DocShapes() const { return m_docShapes; }
    std::vector<std::unique_ptr<CDesignArea>>& Areas() { return m_areas; }
    const std::vector<std::unique_ptr<CDesignArea>>& Areas() const { return m_areas; }
    void DeleteText(const CFreeText* text);
    void ShiftBy(const CPoint& offset, bool redraw, void* undo) override;
    CBox GetExtents() const override;

private:
    std::vector<std::unique_ptr<CDocShape>> m_docShapes;
    std::vector<std::unique_ptr<CDesignArea>> m_areas;

private:
    template <class T>
    static T* Add(std::vector<std::unique_ptr<T>>& items, std::unique_ptr<T> item) {
        items.push_back(std::move(item));
        return items.back().get();
    }

    CString m_name;
    int m_symbolType;
    int m_version = 0;
    bool m_docSymbol = false;
    CPoint m_origin;
    std::vector<std::unique_ptr<CFreePad>> m_pads;
    std::vector<std::unique_ptr<CFreeCopper>> m_coppers;
    std::vector<std::unique_ptr<CFreeText>> m_texts;
    CValuePositions m_valuePositions;

public:
    void SetSymbolType(int type) { m_symbolType = type; }

public:
    // A footprint's areas with their property flags and attributes (19
    // height, 20 base height), owned by the symbol, in the order added
    // (CSymbol_areas.cpp).
    CArea* AddArea();
    CArea* FirstArea(POSITION& pos) const;
    CArea* NextArea(POSITION& pos) const;

private:
    std::vector<std::unique_ptr<CArea>> m_footprintAreas;
};
