/*
 * Builds a pad's node text by going from the pad through its symbol instance to the owning
 * component; a null pad gives an empty string.
 */
#include "platform/stannard/NodeNames.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CSymbolInstance.h"

CString GetNodeStr(const CPad* pad) {
    if (!pad) return CString();
    const CSymbolInstance* instance = pad->GetSymbolInstance();
    const CComponent* component = instance ? instance->GetOwner() : nullptr;
    if (!component) return pad->GetName();
    return component->GetName() + "." + pad->GetName();
}
