/*
 * Rebuilds the pads of symbol instances, either after giving one instance another symbol or for
 * all instances of a component. Instances that are not placed or have no page are left without new
 * pads.
 */
#include "platform/ambridge/CReplace.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/SymbolTransform.h"

CSymbolInstance* CReplace::ReplaceSymbol(CSymbolInstance* instance, const CString& symbolName, bool /*keepAttributes*/) {
    if (!m_design || !instance) return nullptr;
    CSymbol* symbol = m_design->FindSymbol(symbolName);
    if (!symbol) return nullptr;
    // The symbol is set before the pads are placed, because they are made from it.
    instance->SetSymbol(symbol);
    if (instance->IsPlaced() && instance->GetPage()) PlaceInstancePads(m_design->ScmItems(), *instance);
    return instance;
}

bool CReplace::ReloadComponent(CComponent* component) {
    if (!m_design || !component) return false;
    POSITION pos = nullptr;
    for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
         instance = component->NextSymbolInstance(pos))
        if (instance->IsPlaced() && instance->GetPage()) PlaceInstancePads(m_design->ScmItems(), *instance);
    return true;
}
