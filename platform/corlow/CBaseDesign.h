#pragma once

#include "platform/corlow/CNet.h"
#include "platform/corlow/CPad.h"

#include <memory>
#include <vector>

// What symbol instances and block instances share: the pads, bond pads,
// mounting holes and coppers they own, and their pads' symbol-instance
// nets.
class CBaseDesign : public CDesignItem {
public:
    CBaseDesign() = default;
    CBaseDesign(const CBaseDesign&) = delete;
    CBaseDesign& operator=(const CBaseDesign&) = delete;
    ~CBaseDesign() override;

    // SymbolType in DesignAttributeIds.h; 0 for an item without a symbol.
    virtual int GetSymbolType() const { return 0; }

    CPad* AddPad(const CString& name = CString());
    // A pad at a position on a layer, drawn with the style (may be null).
    CPad* AddPad(const CPadStyle* style, const CPoint& position, CLayer* layer);
    // Takes the pad off its net and deletes it; its connections lose it as
    // an end.
    void DeletePad(CPad* pad);
    CPad* FirstPad(POSITION& pos) const;
    CPad* NextPad(POSITION& pos) const;
    CPad* FindPad(const CString& name) const;
    // The pads in order, for walks that may delete some.
    std::vector<CPad*> Pads() const;

    CBondPad* AddBondPad();
    CBondPad* FirstBondPad(POSITION& pos) const;
    CBondPad* NextBondPad(POSITION& pos) const;
    CMountingHole* AddMountingHole();
    CMountingHole* FirstMountingHole(POSITION& pos) const;
    CMountingHole* NextMountingHole(POSITION& pos) const;
    CCopper* AddCopper();
    CCopper* FirstCopper(POSITION& pos) const;
    CCopper* NextCopper(POSITION& pos) const;

    // A symbol-instance net of the item's pads (owned by the item).
    CSymInstNet* AddSymInstNet();

    // Moves everything the item holds by the offset (CBaseDesign_shift.cpp).
    // The flag and the last argument are the host's (redraw, undo record).
    virtual void ShiftBy(const CPoint& offset, bool redraw, void* undo);
    // The box of what the item holds: pad positions, outlines, texts. Empty
    // when it holds nothing.
    virtual CBox GetExtents() const;
    // Takes the copper off its net and deletes it.
    void DeleteCopper(CCopper* copper);

private:
    std::vector<std::unique_ptr<CPad>> m_pads;
    std::vector<std::unique_ptr<CBondPad>> m_bondPads;
    std::vector<std::unique_ptr<CMountingHole>> m_holes;
    std::vector<std::unique_ptr<CCopper>> m_coppers;
    std::vector<std::unique_ptr<CSymInstNet>> m_symInstNets;
};
