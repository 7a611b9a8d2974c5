/*
 * Keeps the settings as a list of variant and flag pairs searched from the front; a variant
 * without a pair counts as fitted.
 */
#include "platform/corlow/CVariantFitting.h"

#include <cstdint>

bool CVariantFitting::IsFitted(const CVariant* variant) const {
    for (const auto& [v, fitted] : m_settings)
        if (v == variant) return fitted;
    return true;
}

bool CVariantFitting::IsVariant(const CVariant* variant) const {
    for (const auto& [v, fitted] : m_settings)
        if (!fitted && (!variant || v == variant)) return true;
    return false;
}

void CVariantFitting::SetFitted(CVariant* variant, bool fitted) {
    if (!variant) return;
    for (auto& [v, f] : m_settings)
        if (v == variant) {
            f = fitted;
            return;
        }
    m_settings.emplace_back(variant, fitted);
}

CVariant* CVariantFitting::FirstVariant(POSITION& pos) const {
    pos = nullptr;
    return NextVariant(pos);
}

CVariant* CVariantFitting::NextVariant(POSITION& pos) const {
    // The position is the index of the next entry, not a pointer: null means 0, and after the
    // first entry it holds 1.
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= m_settings.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_settings[index].first;
}
