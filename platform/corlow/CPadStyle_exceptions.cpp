/*
 * Searches a pad style's exceptions in order for a layer, compared by address.
 */
#include "platform/corlow/CPadStyle.h"

CPadStyleException* CPadStyle::GetException(const CLayer* layer, bool) const {
    for (const auto& e : m_exceptions)
        if (e->GetLayer() == layer) return e.get();
    return nullptr;
}

const CDesignItem* CPadStyleException::GetOwner() const {
    return m_owner;
}
