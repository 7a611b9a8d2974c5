/*
 * Ties the pads of block instances to the port pads on the page named after their block, and joins
 * the nets on both sides. ResolveHierarchy only clears these ties. ResolveHierarchicalConnectivity
 * sets them afresh: it indexes the ports by page and name, finds the page of each block, then
 * matches pad by pad and passes each pair to JoinHierarchicalNets, which can delete a net. Names
 * are matched without regard to case.
 */
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <map>

void CImport::ResolveHierarchy() {
    if (!m_Design) return;
    POSITION pos = nullptr;
    for (CBlockInstance* block = m_Design->FirstBlockInstance(pos); block; block = m_Design->NextBlockInstance(pos))
        for (CPad* pad : block->Pads()) pad->SetHierConnectedPad(nullptr);
}

void CImport::ResolveHierarchicalConnectivity() {
    if (!m_Design) return;
    // The block ports of each page by lower-case name, the first in design
    // order winning.
    std::map<const CPage*, std::map<std::string, CPad*>> ports;
    POSITION ipos = nullptr;
    for (CSymbolInstance* instance = m_Design->FirstSymbolInstance(ipos); instance;
         instance = m_Design->NextSymbolInstance(ipos)) {
        // Ports are looked up by page, so an instance without one could not be found by any block.
        if (!instance->GetPage()) continue;
        for (CPad* pad : instance->Pads()) {
            const CAttribute* name = pad->FindAttribute(DesignAttributeId::kPortName);
            if (!name || name->GetValue().IsEmpty()) continue;
            CString key = name->GetValue();
            ports[instance->GetPage()].emplace(key.MakeLower().str(), pad);
        }
    }
    POSITION bpos = nullptr;
    for (CBlockInstance* block = m_Design->FirstBlockInstance(bpos); block; block = m_Design->NextBlockInstance(bpos)) {
        const CBlock* info = block->GetBlock();
        const CPage* page = nullptr;
        POSITION ppos = nullptr;
        // The first page whose sheet name equals the block name is taken; an instance without a
        // block leaves page null.
        for (const CPage* p = m_Design->FirstPage(ppos); p && info; p = m_Design->NextPage(ppos))
            if (p->GetSheetName().CompareNoCase(info->GetName()) == 0) {
                page = p;
                break;
            }
        // The end iterator covers both a block without a page and a page without ports; its pads
        // then all get a null port.
        auto onPage = page ? ports.find(page) : ports.end();
        for (CPad* pad : block->Pads()) {
            CString key = pad->GetPinName(1);
            CPad* port = nullptr;
            if (onPage != ports.end() && !key.IsEmpty())
                if (auto it = onPage->second.find(key.MakeLower().str()); it != onPage->second.end()) port = it->second;
            // Set even when no port was found, so that a tie from an earlier run does not remain.
            pad->SetHierConnectedPad(port);
            JoinHierarchicalNets(pad, port);
        }
    }
}

void CImport::JoinHierarchicalNets(CPad* terminal, CPad* port) {
    CNet* outside = terminal->GetNet();
    CNet* inside = port ? port->GetNet() : nullptr;
    // Two named nets that disagree are the caller's to report; a net
    // without a name of its own is the other one's continuation.
    if (!outside || !inside || outside == inside || (outside->IsUserDefinedName() && inside->IsUserDefinedName()))
        return;
    // A user-defined name must outlive the merge: if only the inside net has one, the inside net
    // survives. Otherwise the outside net does, also when neither is named.
    CNet* survivor = inside->IsUserDefinedName() ? inside : outside;
    CNet* absorbed = survivor == inside ? outside : inside;
    // The merge has to come before the deletion, while the absorbed net still exists to be taken
    // over.
    survivor->MergeNet(absorbed);
    m_Design->DeleteNet(absorbed);
}

void CImport::TakeMessages(const CImport& child) {
    // Appends the child's messages after the existing ones in their order; the child keeps its
    // own.
    m_Messages.insert(m_Messages.end(), child.m_Messages.begin(), child.m_Messages.end());
}
