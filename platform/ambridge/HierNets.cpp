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
    if (survivor != a && survivor != b) survivor = !a->IsUserDefinedName() && b->IsUserDefinedName() ? b : a;
    CNet* absorbed = survivor == a ? b : a;
    survivor->MergeNet(absorbed);
    if (design) design->DeleteNet(absorbed);
    return survivor;
}

void JoinHierBuses(CDesign* /*design*/, CBus* a, CBus* b, bool) {
    if (!a || !b || a == b) return;
    for (const CString& name : std::vector<CString>(b->NetNames()))
        if (!a->FindNetName(name)) a->AddNetName(name, -1);
    for (const CString& name : std::vector<CString>(a->NetNames()))
        if (!b->FindNetName(name)) b->AddNetName(name, -1);
}
