#pragma once

#include "platform/corlow/CBaseDesign.h"

// A sheet of a hierarchical schematic used as a block: its pads are the
// block's pins; the nets of the block are owned by it (CNet::GetOwner). A
// block instance may sit inside another (its parent). Owned by the design
// (CDesign::NewBlockInstance).
class CBlockInstance : public CBaseDesign {
public:
    explicit CBlockInstance(CBlockInstance* parent = nullptr) : m_parent(parent) {}
    CBlockInstance* GetParent() const { return m_parent; }

private:
    CBlockInstance* m_parent;
};
