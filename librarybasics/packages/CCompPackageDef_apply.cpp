#include "librarybasics/packages/CCompPackageDef.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbol.h"

void CCompPackageDef::Apply(CComponent* component) {
    if (!component) return;
    CSymbolInstance* instance = component->FirstSymbolInstance();
    if (!instance || !instance->GetSymbol()) return;
    BindFootprint(instance->GetSymbol()->GetName());
}

// A User definition keeps the primitives of its file and only records the
// footprint. The generators of the other styles build their bodies here once
// they exist; until then every style records the footprint alone.
void CCompPackageDef::BindFootprint(const CString& footprint) {
    if (!m_footprintName.IsEmpty() && GetPrimitiveCount() > 0) return;
    m_footprintName = footprint;
}
