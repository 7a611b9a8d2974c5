/*
 * Looks up and creates pages and block instances, removes nets, and moves block instances. Lookups
 * ignore case and return the first match; the Add methods do not look for an existing name, so
 * callers who need unique names search first. Nets are freed only when nothing but nodes belongs
 * to them.
 */
#include "platform/corlow/CDesign.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/VectorPositions.h"

CPage* CDesign::FindPage(const CString& name) const {
    for (const auto& page : m_pages)
        if (page->GetName().CompareNoCase(name) == 0) return page.get();
    return nullptr;
}

CPage* CDesign::AddPage(const CString& name, void*) {
    CPage* page = NewPage();
    page->SetName(name);
    return page;
}

CBlockInstance* CDesign::AddBlockInstance(const CString& name, CBlock* block, CSymbol* symbol) {
    CBlockInstance* instance = NewBlockInstance();
    instance->SetName(name);
    instance->SetBlock(block);
    instance->SetSymbol(symbol);
    return instance;
}

CBlockInstance* CDesign::FindBlockInstance(const CString& name) const {
    for (const auto& block : m_blocks)
        if (block->GetName().CompareNoCase(name) == 0) return block.get();
    return nullptr;
}

// Nodes are taken from the front until none is left, because each deletion changes the list being
// read. After true the net is gone and the pointer must not be used.
bool CDesign::DeleteNet(CNet* net) {
    // Wires and other members point at their net: a net that still has
    // them is not freed.
    if (!net || net->HasMembersBesideNodes()) return false;
    while (!net->Nodes().empty()) net->DeleteNode(net->Nodes().front());
    return vector_positions::EraseOwned(m_nets, static_cast<const CNet*>(net));
}

int CDesign::DeleteEmptyNets() {
    const std::size_t before = m_nets.size();
    // A net without nodes that still has wires or other members stays, as in DeleteNet.
    std::erase_if(m_nets, [](const std::unique_ptr<CNet>& net) {
        return net->Nodes().empty() && !net->HasMembersBesideNodes();
    });
    return static_cast<int>(before - m_nets.size());
}

void CBlockInstance::MoveBy(const CPoint& offset) {
    m_position = m_position + offset;
    // Pads hold positions of their own, so they are shifted by the same offset as the instance.
    for (CPad* pad : Pads()) pad->SetPosition(pad->GetPosition() + offset);
}
