/*
 * Edits the nets and buses of a schematic hierarchy by moving nodes, merging nets and evening out
 * the names of two buses. Null arguments are tolerated: such calls change nothing, and JoinNets
 * returns the net that it did get.
 */
#include "platform/ambridge/HierNets.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/ScmItems.h"

void RemoveNodeFromNet(CDesign* /*design*/, CNode* node) {
    if (CNet* net = node ? node->GetNet() : nullptr) net->DeleteNode(node);
}

void AddNodeToNet(CDesign* /*design*/, CNode* node, CNet* net) {
    if (node && net) net->AddNode(node);
}

CNet* JoinNets(CDesign* design, CNet* a, CNet* b, CNet* survivor, bool, bool, bool) {
    if (!a || a == b) return a ? a : b;
    if (!b) return a;
    // Only a user-defined name on b alone makes b survive; if both or neither have one, a does.
    if (survivor != a && survivor != b) survivor = !a->IsUserDefinedName() && b->IsUserDefinedName() ? b : a;
    CNet* absorbed = survivor == a ? b : a;
    // The merge has to precede the deletion, since absorbed is freed there.
    survivor->MergeNet(absorbed);
    if (design) design->DeleteNet(absorbed);
    return survivor;
}

void JoinHierBuses(CDesign* /*design*/, CBus* a, CBus* b, bool) {
    if (!a || !b || a == b) return;
    // Buses with X, Y and Y, Z both end with X, Y, Z. The names are copied first, so the loops do
    // not depend on lists that may change.
    for (const CString& name : std::vector<CString>(b->NetNames()))
        if (!a->FindNetName(name)) a->AddNetName(name, -1);
    for (const CString& name : std::vector<CString>(a->NetNames()))
        if (!b->FindNetName(name)) b->AddNetName(name, -1);
}

void CSubNets::GenerateSubNetsFromBlockInstance(CNet* net, CBlockInstance* instance, bool, int) {
    m_net = net;
    m_nodes.clear();
    if (!net || !instance || !instance->GetBlock() || !m_design) return;
    const CString& sheet = instance->GetBlock()->GetName();
    for (CNode* node : net->Nodes()) {
        const CPage* page = PageOfItem(node);
        // A node that is on no page is left out of the part.
        if (page && page->GetSheetName().CompareNoCase(sheet) == 0) m_nodes.push_back(node);
    }
}

CNet* CSubNets::SplitBlockInstanceSubNet(CNet* net, const CString& name, CDesignItem* owner, int) {
    if (!net || net != m_net || m_nodes.empty() || m_nodes.size() == net->Nodes().size() || !m_design) return net;
    CNet* split = m_design->NewNet(name, !name.IsEmpty());
    split->SetOwner(owner);
    // Walks the collected list and not the net's own, which changes as AddNode takes nodes off it.
    for (CNode* node : m_nodes) split->AddNode(node);
    m_nodes.clear();
    return split;
}
