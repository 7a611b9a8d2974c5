/*
 * Searches the component first and then its first symbol instance, trying the id before the name
 * on each, so a match by name on the component wins over a match by id on the instance.
 */
#include "stepexchange/import/ComponentAttributes.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"

namespace ComponentAttributes {

CAttribute* Find(CComponent& component, int id, CDesignItem** holder) {
    CDesignItem* items[2] = {&component, component.FirstSymbolInstance()};
    const CString name = AttributeNameOfId(id);
    for (CDesignItem* item : items) {
        if (!item) continue;
        CAttribute* attribute = item->FindAttribute(id);
        if (!attribute) attribute = item->FindAttribute(name);
        if (attribute) {
            if (holder) *holder = item;
            return attribute;
        }
    }
    // On this path holder is not written, so the caller's value stays.
    return nullptr;
}

} // namespace ComponentAttributes
