#pragma once

#include "platform/corlow/CBaseDesign.h"

class CDesign;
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
};
