/*
 * Finds an attribute's value for a component or symbol instance by turning the fixed id into the
 * design's own name for it and asking a chain of items for that name, nearest first. The standard
 * names for the three ids are registered by a static object during static initialisation.
 */
#include "platform/corlow/STEPModelAttributes.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/mfc/StringTable.h"

#include <initializer_list>

namespace {

const StringResource kSTEPAttributeNames[] = {
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + STEPModelAttribute::kModel, "STEP Model"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + STEPModelAttribute::kOffsets, "STEP Offsets"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + STEPModelAttribute::kRotations, "STEP Rotations"},
};

const StringTableRegistration kSTEPAttributeNamesRegistration(kSTEPAttributeNames);

// The order of the list is the order of precedence. Null entries are passed over, so the callers
// can list a missing instance, part or symbol as it is.
bool FirstInheritedValue(const CString& name, std::initializer_list<const CDesignItem*> items, CString& value) {
    for (const CDesignItem* item : items)
        if (item && item->GetAttributeValue(name, value)) return true;
    return false;
}

} // namespace

bool GetInheritedAttributeValue(const CDesign& design, const CComponent& component, int id, CString& value) {
    const CAttributeName* name = design.FindAttributeName(id);
    if (!name) return false;
    const CSymbolInstance* instance = component.FirstSymbolInstance();
    return FirstInheritedValue(name->GetName(),
                      {&component, instance, component.GetPart(), instance ? instance->GetSymbol() : nullptr}, value);
}

bool GetInheritedAttributeValue(const CDesign& design, const CSymbolInstance& instance, int id, CString& value) {
    const CAttributeName* name = design.FindAttributeName(id);
    if (!name) return false;
    return FirstInheritedValue(name->GetName(), {&instance, instance.GetSymbol()}, value);
}
