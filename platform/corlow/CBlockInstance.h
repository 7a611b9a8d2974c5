#pragma once

#include "platform/corlow/CBaseDesign.h"

class CBlock;
class CDesign;
class CSymbol;
class CPage;

// A sheet of a hierarchical schematic used as a block: its pads are the
// block's pins; the nets of the block are owned by it (CNet::GetOwner). A
// block instance may sit inside another (its parent). Owned by the design
// (CDesign::NewBlockInstance).
class CBlockInstance : public CBaseDesign {
public:
    explicit CBlockInstance(CDesign* design = nullptr, CBlockInstance* parent = nullptr)
        : m_design(design), m_parent(parent) {}
    CDesign* GetDesign() const { return m_design; }
    CBlockInstance* GetParent() const { return m_parent; }
    // The schematic page the instance is drawn on.
    CPage* GetPage() const { return m_page; }
    void SetPage(CPage* page) { m_page = page; }

private:
    CDesign* m_design;
    CBlockInstance* m_parent;
    CPage* m_page = nullptr;

public:
    // The instance's reference name, the block it places, the document
    // symbol it is drawn with and where it stands on its page.
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    CBlock* GetBlock() const { return m_block; }
    void SetBlock(CBlock* block) { m_block = block; }
    CSymbol* GetSymbol() const { return m_symbol; }
    void SetSymbol(CSymbol* symbol) { m_symbol = symbol; }
    const CPoint& GetPosition() const { return m_position; }
    // Moves the instance and its pads by the offset.
    void MoveBy(const CPoint& offset);

private:
    CString m_name;
    CBlock* m_block = nullptr;
    CSymbol* m_symbol = nullptr;
    CPoint m_position;
};
