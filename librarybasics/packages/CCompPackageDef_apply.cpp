/*
 * Gives a definition its body and footprint from a component. The constructor builds one from a
 * component and a height alone, Apply builds in the style the definition already carries, and
 * BindFootprint only records a name. The shapes themselves come from CPackageBuilder, which is
 * handed this definition to fill. Apply and BindFootprint share one guard: a definition that has
 * both a footprint name and primitives is left as it is.
 */
#include "librarybasics/packages/CCompPackageDef.h"

#include "librarybasics/packages/CPackageBuilder.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"

CCompPackageDef::CCompPackageDef(CComponent* component, int height) {
    SetDefaults();
    m_style = eShape;
    m_pinStyle = 4;
    m_height = height;
    CSymbolInstance* instance = component ? component->FirstSymbolInstance() : nullptr;
    if (instance && instance->GetSymbol() &&
        instance->GetSymbol()->GetSymbolType() == SymbolType::kEmbeddedComponent)
        m_standoff = CPackageBuilder::MmHundredths(1);
    CPackageBuilder(*this, component).GenerateShape();
}

void CCompPackageDef::Apply(CComponent* component) {
    if (!component) return;
    CSymbolInstance* instance = component->FirstSymbolInstance();
    if (!instance || !instance->GetSymbol()) return;
    // Both conditions are needed: a definition with only a footprint name, or with only
    // primitives, still goes on to the switch.
    if (!m_footprintName.IsEmpty() && GetPrimitiveCount() > 0) return;
    CPackageBuilder builder(*this, component);
    switch (m_style) {
    case eDIL:
    case eDILSwitch:
    case eLEDdisplay: builder.GenerateDil(); break;
    case eCan: builder.GenerateCan(); break;
    case eQuad: builder.GenerateQuad(); break;
    case eAxial: builder.GenerateAxial(); break;
    case eChip: builder.GenerateChip(); break;
    case eBox: builder.GenerateBox(); break;
    case eShape: builder.GenerateShape(); break;
    case eMELF: builder.GenerateMelf(); break;
    case eLED: builder.GenerateLed(); break;
    case eBead: builder.GenerateBead(); break;
    case eUser: m_footprintName = instance->GetSymbol()->GetName(); break;
    default: break;
    }
}

// A User definition keeps the primitives of its file and only records the
// footprint; so does any definition bound to a footprint known by name
// alone, without the footprint's pads and drawing to build over.
void CCompPackageDef::BindFootprint(const CString& footprint) {
    if (!m_footprintName.IsEmpty() && GetPrimitiveCount() > 0) return;
    m_footprintName = footprint;
}
