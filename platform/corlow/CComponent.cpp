/*
 * Holds the symbol instances and areas of components and walks them through POSITION values that
 * encode an index. Instance walks go through Instances(), which picks the component's own list or
 * that of the owner it shares with. Variant and sharing queries walk the design's components
 * instead.
 */
#include "platform/corlow/CComponent.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"

#include <algorithm>

#include <cstdint>

namespace {

// POSITION over a vector: one past the index of the next item, so that the
// head is never null.
template <class T>
T* NextOf(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    // With two items, pos 1 gives item 0 and becomes 2, then 2 gives item 1 and becomes null. Null
    // here means the end, so a walk has to start from HeadOf.
    if (index == 0 || index > items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = index < items.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return items[index - 1].get();
}

template <class T>
POSITION HeadOf(const std::vector<std::unique_ptr<T>>& items) {
    return items.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

} // namespace

int CSymbolInstance::GetSymbolType() const {
    return m_symbol ? m_symbol->GetSymbolType() : 0;
}

CArea* CSymbolInstance::AddArea() {
    m_areas.push_back(std::make_unique<CArea>());
    return m_areas.back().get();
}

CArea* CSymbolInstance::FirstArea(POSITION& pos) const {
    pos = HeadOf(m_areas);
    return NextArea(pos);
}

CArea* CSymbolInstance::NextArea(POSITION& pos) const {
    return NextOf(m_areas, pos);
}

CSymbolInstance* CComponent::AddSymbolInstance(CSymbol* symbol) {
    // Goes into the component's own list even while it shares another's, and the walks do not show
    // it then.
    m_instances.push_back(std::make_unique<CSymbolInstance>(this, symbol));
    return m_instances.back().get();
}

const std::vector<std::unique_ptr<CSymbolInstance>>& CComponent::Instances() const {
    // Follows one link only, so m_instanceOwner has to name the final owner and not another
    // borrower.
    return m_instanceOwner ? m_instanceOwner->m_instances : m_instances;
}

CSymbolInstance* CComponent::FirstSymbolInstance(POSITION& pos) const {
    pos = HeadOf(Instances());
    return NextSymbolInstance(pos);
}

CSymbolInstance* CComponent::NextSymbolInstance(POSITION& pos) const {
    return NextOf(Instances(), pos);
}

CSymbolInstance* CComponent::FirstSymbolInstance() const {
    const auto& instances = Instances();
    return instances.empty() ? nullptr : instances.front().get();
}

CComponent* CComponent::FirstVariantComponent(POSITION& pos) const {
    pos = nullptr;
    return NextVariantComponent(pos);
}

// pos holds one past the design index of the last component given; a lone
// component gives itself once.
CComponent* CComponent::NextVariantComponent(POSITION& pos) const {
    if (m_variantGroupId == 0 || !m_design) {
        if (pos) return nullptr;
        pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
        return const_cast<CComponent*>(this);
    }
    POSITION walk = nullptr;
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    std::uintptr_t i = 0;
    // Each call walks the design from its start and skips what was already given. With members at
    // indices 2 and 5, pos goes from null to 3 and then to 6.
    for (CComponent* c = m_design->FirstComponent(walk); c; c = m_design->NextComponent(walk), ++i) {
        if (i < index || c->m_variantGroupId != m_variantGroupId) continue;
        pos = reinterpret_cast<POSITION>(i + 1);
        return c;
    }
    // The largest value lies past every index, so calling again after the end still gives null
    // instead of starting over.
    pos = reinterpret_cast<POSITION>(std::uintptr_t{~std::uintptr_t{0}});
    return nullptr;
}

bool CComponent::IsSharedSymbolInstance(const CComponent* other) const {
    if (other) return other != this && other->m_instanceOwner == this;
    if (!m_design) return false;
    POSITION walk = nullptr;
    for (CComponent* c = m_design->FirstComponent(walk); c; c = m_design->NextComponent(walk))
        if (c != this && c->m_instanceOwner == this) return true;
    return false;
}

void CComponent::ShareSymbolInstances(CComponent* other) {
    if (!other) return;
    CComponent* owner = other->GetSymbolInstanceOwner();
    // Taking other's owner keeps the links one deep: if B uses A's instances and C shares with B,
    // C points at A. When that owner is this component itself, the link is cleared and it uses its
    // own list.
    m_instanceOwner = owner == this ? nullptr : owner;
    m_flags |= kSharingFlag;
    owner->m_flags |= kSharingFlag;
}

void CComponent::DeleteSymbolInstance(CSymbolInstance* instance) {
    // Searches the component's own list, so an instance borrowed from an owner is left alone.
    auto it = std::find_if(m_instances.begin(), m_instances.end(), [&](const auto& i) { return i.get() == instance; });
    if (it != m_instances.end()) m_instances.erase(it);
}
